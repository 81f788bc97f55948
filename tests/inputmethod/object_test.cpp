// The library's exports and its object: the class factory, registration
// under the classes root, and what the object tells the panel.

#include <gtest/gtest.h>

#include "platform/image_list.h"
#include "platform/registry.h"
#include "platform/utf.h"
#include "platform/window_geometry.h"
#include "tests/inputmethod/im_harness.h"

namespace sirwand::inputmethod::testing {
namespace {

using platform::RegRoot;

// Calls the built library's exports directly and then uses its object as the panel would.
// Registration is judged by reading the classes root back from the device's registry, before and
// after removal. The factory test follows one object from creation to release and watches how the
// unload answer changes with it. Only the last test goes through Start(), which supplies the
// selected object and the panel window; the others load the library themselves on the first
// Export().
constexpr char16_t kClassKey[] = u"CLSID\\{6E3A91D2-4C58-4F07-8B2E-D14C7A9F3B60}";

// Gives nothing when the key cannot be opened, which is how the test sees that unregistering
// removed a key.
std::optional<std::u16string> DefaultValue(std::u16string_view path) {
  auto store = platform::RegistryStore::OpenDevice();
  platform::RegKey key;
  if (store->OpenKey(RegRoot::ClassesRoot, path, &key) != platform::RegResult::Success) return std::nullopt;
  return key.QueryString(u"");
}

class ObjectTest : public InputMethodTest {
 protected:
  // The library is loaded on the first call and kept in library_, so later calls look into the
  // same module. The cast is unchecked: Function must match the export's real signature. A missing
  // export gives null, which the tests assert against before calling.
  template <typename Function>
  Function Export(const char* name) {
    if (library_ == nullptr) library_ = platform::LoadLibrary(u"\\Windows\\VlmrRcgn.dll");
    return reinterpret_cast<Function>(platform::GetProcAddress(library_, name));
  }
};

TEST_F(ObjectTest, RegistersItsProgIdsClassAndLibraryAndRemovesThemAgain) {
  auto store = platform::RegistryStore::OpenDevice();
  platform::RegKey other;
  // A neighbouring class, made before registration, to show later that removal leaves other
  // programs' entries alone.
  store->CreateKey(RegRoot::ClassesRoot, u"CLSID\\{00000000-0000-0000-0000-000000000001}", &other);

  auto reg = Export<platform::DllRegisterServerFunction>("DllRegisterServer");
  auto unreg = Export<platform::DllUnregisterServerFunction>("DllUnregisterServer");
  ASSERT_NE(reg, nullptr);
  ASSERT_NE(unreg, nullptr);
  ASSERT_EQ(reg(), platform::S_OK);
  const std::u16string id = u"{6E3A91D2-4C58-4F07-8B2E-D14C7A9F3B60}";
  const std::u16string module = u"\\Windows\\VlmrRcgn.dll";
  // Key paths with their default values. Both program ids lead to the class id, and the one
  // without a number also names the current version. The same list is used after removal, so a key
  // added here is checked both ways.
  const std::pair<std::u16string, std::u16string> expected[] = {
      {u"ZizAdez.ArbIM.1", u"Sirwand"},
      {u"ZizAdez.ArbIM.1\\CLSID", id},
      {u"ZizAdez.ArbIM", u"Sirwand"},
      {u"ZizAdez.ArbIM\\CLSID", id},
      {u"ZizAdez.ArbIM\\CurVer", u"ZizAdez.ArbIM.1"},
      {kClassKey, u"Sirwand"},
      {std::u16string(kClassKey) + u"\\DefaultIcon", module + u",0"},
      {std::u16string(kClassKey) + u"\\InprocServer32", module},
      {std::u16string(kClassKey) + u"\\IsSIPInputMethod", u"1"},
  };
  for (const auto& [path, value] : expected) {
    EXPECT_EQ(DefaultValue(path), value) << platform::Utf16ToUtf8(path);
  }

  ASSERT_EQ(unreg(), platform::S_OK);
  for (const auto& [path, value] : expected) EXPECT_EQ(DefaultValue(path), std::nullopt) << platform::Utf16ToUtf8(path);
  platform::RegKey key;
  // A removal that deleted the whole CLSID branch would pass the loop above; these two checks
  // catch it.
  EXPECT_EQ(store->OpenKey(RegRoot::ClassesRoot, u"CLSID", &key), platform::RegResult::Success);
  EXPECT_EQ(store->OpenKey(RegRoot::ClassesRoot, u"CLSID\\{00000000-0000-0000-0000-000000000001}", &key),
            platform::RegResult::Success);
}

TEST_F(ObjectTest, HandsOutOnlyItsOwnClassAndMayUnloadWhenNoObjectLives) {
  auto get = Export<platform::DllGetClassObjectFunction>("DllGetClassObject");
  auto can_unload = Export<platform::DllCanUnloadNowFunction>("DllCanUnloadNow");
  ASSERT_NE(get, nullptr);
  ASSERT_NE(can_unload, nullptr);
  // Starts as a non-null value, so that finding null afterwards proves the failed call cleared it.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(get(platform::CLSID{}, platform::IID_IClassFactory, &none), platform::CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(can_unload(), platform::S_OK);
  platform::IClassFactory* factory = nullptr;
  // The same id as kClassKey in binary form: the first three groups are numbers, the last two are
  // bytes in written order, so 8B2E-D14C... becomes 0x8B, 0x2E, 0xD1, 0x4C and so on.
  ASSERT_EQ(get(platform::CLSID{0x6E3A91D2u, 0x4C58u, 0x4F07u, {0x8B, 0x2E, 0xD1, 0x4C, 0x7A, 0x9F, 0x3B, 0x60}},
                platform::IID_IClassFactory, reinterpret_cast<void**>(&factory)),
            platform::S_OK);
  platform::IInputMethod* object = nullptr;
  // The factory is passed only as some non-null outer object; any request for aggregation must be
  // refused.
  EXPECT_EQ(factory->CreateInstance(reinterpret_cast<platform::IUnknown*>(factory), platform::IID_IInputMethod,
                                    reinterpret_cast<void**>(&object)),
            platform::CLASS_E_NOAGGREGATION);
  ASSERT_EQ(factory->CreateInstance(nullptr, platform::IID_IInputMethod, reinterpret_cast<void**>(&object)),
            platform::S_OK);
  EXPECT_EQ(can_unload(), platform::S_FALSE);
  object->Release();
  // The factory is still held here, so this also shows that only the created object, not the
  // factory, keeps the library from unloading.
  EXPECT_EQ(can_unload(), platform::S_OK);
}

TEST_F(ObjectTest, TellsThePanelItsIconsAndPlaceAndTakesSixteenRows) {
  Start();
  EXPECT_EQ(im_->GetInfo(nullptr), platform::E_POINTER);
  platform::IMINFO info;
  ASSERT_EQ(im_->GetInfo(&info), platform::S_OK);
  EXPECT_EQ(info.fdwFlags, platform::SIPF_DOCKED);
  EXPECT_EQ(info.rcSipRect, (platform::RECT{0, 0, 240, 16}));
  EXPECT_EQ(platform::ImageList_GetImageCount(info.hImageWide), 1);
  EXPECT_EQ(platform::ImageList_GetImageCount(info.hImageNarrow), 1);
  EXPECT_EQ(info.iWide, 0);
  EXPECT_EQ(info.iNarrow, 0);

  char data = 0;
  EXPECT_EQ(im_->GetImData(1, nullptr), platform::E_POINTER);
  EXPECT_EQ(im_->GetImData(1, &data), platform::S_OK);
  EXPECT_EQ(im_->SetImData(1, &data), platform::S_OK);

  // A request for 40 rows gets 16, at the panel's bottom edge.
  platform::SIPINFO sip;
  // Rows 280 to 320 are asked for. The bottom edge is kept and the top moves down to 320 - 16 =
  // 304, which is kPanelTop.
  sip.rcSipRect = {0, 280, 240, 320};
  ASSERT_EQ(im_->ReceiveSipInfo(&sip), platform::S_OK);
  platform::RECT rect{};
  platform::GetWindowRect(sip_window_, &rect);
  EXPECT_EQ(rect, (platform::RECT{0, 320 - 16, 240, 320}));
  // A deselection takes the lists; the next call makes them again.
  Stop();
  Start();
  // A fresh structure, so the count below cannot come from the handles of the first selection.
  platform::IMINFO again;
  ASSERT_EQ(im_->GetInfo(&again), platform::S_OK);
  EXPECT_EQ(platform::ImageList_GetImageCount(again.hImageWide), 1);
}

}  // namespace
}  // namespace sirwand::inputmethod::testing
