#include "platform/link_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

namespace sirwand::platform {
namespace {

constexpr uint32_t kMagic = 0x4B4E494Cu;  // "LINK"

// The other side maps the memory for good, and a file cut shorter under a
// mapping makes every read of the lost pages a SIGBUS: the size is sealed
// before the memory is handed over, and a link whose size could still change
// is refused.
constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

}  // namespace

std::unique_ptr<LinkMemory> LinkMemory::Create(int* descriptor) {
  const int fd = ::memfd_create("sirwand-link", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return nullptr;
  if (::ftruncate(fd, sizeof(LinkMemoryLayout)) != 0 || ::fcntl(fd, F_ADD_SEALS, kSeals) != 0) {
    ::close(fd);
    return nullptr;
  }
  void* memory = ::mmap(nullptr, sizeof(LinkMemoryLayout), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    ::close(fd);
    return nullptr;
  }
  // A new file reads as zeros: both rings empty. Until the other side has
  // mapped it, it counts as asleep.
  auto* layout = static_cast<LinkMemoryLayout*>(memory);
  layout->requests.sleeping.store(1, std::memory_order_relaxed);
  layout->replies.sleeping.store(1, std::memory_order_relaxed);
  layout->size = sizeof(LinkMemoryLayout);
  layout->magic = kMagic;
  *descriptor = fd;
  return std::unique_ptr<LinkMemory>(new LinkMemory(layout));
}

std::unique_ptr<LinkMemory> LinkMemory::Attach(int descriptor) {
  struct stat info {};
  const int seals = ::fcntl(descriptor, F_GET_SEALS);
  if (seals < 0 || (seals & kSeals) != kSeals) return nullptr;
  if (::fstat(descriptor, &info) != 0 || static_cast<size_t>(info.st_size) != sizeof(LinkMemoryLayout)) {
    return nullptr;
  }
  void* memory = ::mmap(nullptr, sizeof(LinkMemoryLayout), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
  if (memory == MAP_FAILED) return nullptr;
  auto* layout = static_cast<LinkMemoryLayout*>(memory);
  if (layout->magic != kMagic || layout->size != sizeof(LinkMemoryLayout)) {
    ::munmap(memory, sizeof(LinkMemoryLayout));
    return nullptr;
  }
  auto link = std::unique_ptr<LinkMemory>(new LinkMemory(layout));
  return link;
}

LinkMemory::~LinkMemory() { ::munmap(layout_, sizeof(LinkMemoryLayout)); }

void LinkMemory::Bind(bool connecting_side) {
  outbound_ = connecting_side ? &layout_->requests : &layout_->replies;
  inbound_ = connecting_side ? &layout_->replies : &layout_->requests;
  written_ = outbound_->tail.load(std::memory_order_acquire);
  read_ = inbound_->head.load(std::memory_order_acquire);
  inbound_->sleeping.store(0, std::memory_order_release);  // awake now
}

bool LinkMemory::Push(const LinkFrame& frame, bool* wake) {
  const uint32_t head = outbound_->head.load(std::memory_order_acquire);
  const uint32_t used = written_ - head;
  if (used >= LinkRing::kFrames) return false;  // full, or a reader that lies
  outbound_->frames[written_ % LinkRing::kFrames] = frame;
  ++written_;
  outbound_->tail.store(written_, std::memory_order_release);
  // Pairs with the reader's fence between saying it sleeps and looking.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  *wake = outbound_->sleeping.load(std::memory_order_relaxed) != 0;
  return true;
}

LinkMemory::Pop LinkMemory::PopFrame(LinkFrame* frame) {
  const uint32_t tail = inbound_->tail.load(std::memory_order_acquire);
  const uint32_t waiting = tail - read_;
  if (waiting == 0) return Pop::kEmpty;
  if (waiting > LinkRing::kFrames) return Pop::kBroken;
  *frame = inbound_->frames[read_ % LinkRing::kFrames];
  ++read_;
  inbound_->head.store(read_, std::memory_order_release);
  return Pop::kFrame;
}

bool LinkMemory::HasInbound() const { return inbound_->tail.load(std::memory_order_acquire) != read_; }

void LinkMemory::SetSleeping(bool sleeping) {
  inbound_->sleeping.store(sleeping ? 1 : 0, std::memory_order_relaxed);
  if (sleeping) std::atomic_thread_fence(std::memory_order_seq_cst);
}

}  // namespace sirwand::platform
