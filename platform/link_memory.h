#pragma once

// Shared memory between two message threads joined by a connection: one ring
// of frames each way, so that a synchronous send and its reply pass without
// a system call while both threads are awake. A thread that goes to sleep
// says so in the ring it reads; a writer that finds the reader asleep rings
// the connection's socket. The socket stays the way to find each other and
// to learn that the other side has gone.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace sirwand::platform {

// What travels between two message threads. A reply carries the result in
// `lparam` and the sequence number of the request it answers.
struct LinkFrame {
  enum Kind : uint32_t { kSend = 1, kReply = 2, kPost = 3 };
  uint32_t kind;
  uint32_t sequence;
  uint32_t window;
  uint32_t message;
  uint64_t wparam;
  int64_t lparam;
};

// One direction: a single writer and a single reader. Each side keeps its own
// position privately and publishes it; what it reads of the other side's
// position is checked, since the other process may be anything.
struct LinkRing {
  static constexpr uint32_t kFrames = 1024;
  alignas(64) std::atomic<uint32_t> head;      // frames read, by the reader
  alignas(64) std::atomic<uint32_t> tail;      // frames written, by the writer
  alignas(64) std::atomic<uint32_t> sleeping;  // the reader sleeps: ring the socket
  alignas(64) LinkFrame frames[kFrames];
};

struct LinkMemoryLayout {
  uint32_t magic;
  uint32_t size;
  LinkRing requests;  // from the thread that connected
  LinkRing replies;   // back to it
};

class LinkMemory {
 public:
  enum class Pop { kFrame, kEmpty, kBroken };

  // Made by the connecting side, its size sealed; its descriptor goes to the
  // other side.
  static std::unique_ptr<LinkMemory> Create(int* descriptor);
  // Mapped by the accepting side from the descriptor it received; null for
  // memory whose size is not sealed, or that is not a link's.
  static std::unique_ptr<LinkMemory> Attach(int descriptor);
  ~LinkMemory();
  LinkMemory(const LinkMemory&) = delete;
  LinkMemory& operator=(const LinkMemory&) = delete;

  // The rings as one side sees them.
  void Bind(bool connecting_side);

  // Writes a frame to the outbound ring; false when it is full or broken.
  // *wake tells whether the reader sleeps and must be rung.
  bool Push(const LinkFrame& frame, bool* wake);
  Pop PopFrame(LinkFrame* frame);
  bool HasInbound() const;
  // Says (or unsays) that this side is about to sleep; while said, writers
  // ring the socket.
  void SetSleeping(bool sleeping);

 private:
  LinkMemory(LinkMemoryLayout* layout) : layout_(layout) {}

  LinkMemoryLayout* layout_;
  LinkRing* outbound_ = nullptr;
  LinkRing* inbound_ = nullptr;
  uint32_t written_ = 0;  // our own position in the outbound ring
  uint32_t read_ = 0;     // our own position in the inbound ring
};

}  // namespace sirwand::platform
