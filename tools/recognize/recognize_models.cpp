// Loading the device folder's model files, with a clear word on a missing
// or damaged one.

#include "tools/recognize/recognize_models.h"

#include <filesystem>
#include <optional>

#include "engine/core/model_file_status.h"
#include "platform/device_folder.h"

namespace sirwand::recognize_tool {
namespace {

constexpr const char* kWindows = "Windows";

std::filesystem::path ModelPath(const char* name) { return platform::DeviceRoot() / kWindows / name; }

bool Check(const ModelFileStatus& status, const char* name, std::string& error) {
  if (status.Ok()) return true;
  error = "model file " + std::string(name) + " in " + (platform::DeviceRoot() / kWindows).string() + ": " +
          status.Fault;
  return false;
}

}  // namespace

bool LoadModels(Models& models, std::string& error) {
  struct ShapeFile {
    const char* Name;
    CShapeTable* Table;
  };
  const ShapeFile shapes[] = {{"VlmrRcgnStart.arc", &models.Start},
                              {"VlmrRcgnIsolated.arc", &models.Isolated},
                              {"VlmrRcgnEnd.arc", &models.End}};
  for (const ShapeFile& file : shapes) {
    if (!Check(file.Table->LoadFile(ModelPath(file.Name)), file.Name, error)) return false;
  }
  struct SampleFile {
    const char* Name;
    CCharTable* Table;
  };
  const SampleFile samples[] = {{"VlmrRcgnDiac.bin", &models.Marks}, {"VlmrRcgnSegm.bin", &models.Segments}};
  for (const SampleFile& file : samples) {
    if (!Check(file.Table->LoadFile(ModelPath(file.Name)), file.Name, error)) return false;
  }
  // The lexicon files are optional: one that does not open is absent.
  models.Lexicon.OpenFolder(platform::DeviceRoot() / kWindows);
  return true;
}

}  // namespace sirwand::recognize_tool
