#pragma once

// The recognition server: one engine and one character recogniser for the
// whole run, every model file loaded before the control window "SipCtrlWnd"
// appears, then the input method's requests answered one at a time from
// inside their own block send, until the client disconnects.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/core/char_table.h"
#include "engine/core/ink_buffer.h"
#include "engine/core/shape_table.h"
#include "engine/core/word_recognizer.h"
#include "engine/words/lexicon.h"
#include "server/char_recognizer.h"

namespace sirwand {

class CServerApp {
 public:
  // Reads the words of a writing: the lines of the ink buffer recognised one
  // after the other and joined by single blanks (the engine's word request).
  using WordReader = std::function<std::u16string(CWordRecognizer& recognizer, CInkBuffer& ink, int pieceMode,
                                                  int retry)>;
  // Where replies go: the control window's peer in the program, a recorder
  // in tests.
  using ReplySink = std::function<void(const std::vector<uint8_t>& packet)>;

  CServerApp(WordReader reader, ReplySink sink);
  virtual ~CServerApp();
  CServerApp(const CServerApp&) = delete;
  CServerApp& operator=(const CServerApp&) = delete;

  // Start-up, the message loop and the teardown; the program's exit code.
  // A server that finds another one running on the device ends at once.
  int Run();

  // Start-up up to the control window: every model file of the device
  // folder, then the recogniser bound to them.
  void LoadModels();
  // Empties the shape tables; runs once.
  void ExitInstance();

  // The block handler of the control window.
  void DispatchPacket(const uint8_t* buffer, uint32_t size, uint32_t id);
  // Each takes only blocks of its own kind (and then has answered, unless
  // the block did not hold a whole packet).
  bool OnWordPacket(std::span<const uint8_t> block);
  bool OnDigitPacket(std::span<const uint8_t> block);
  bool OnMainStrokePacket(std::span<const uint8_t> block);
  bool OnSecondStrokePacket(std::span<const uint8_t> block);
  bool OnThirdStrokePacket(std::span<const uint8_t> block);

  // The reply packet of the character recogniser's reply text.
  std::vector<uint8_t> BuildReply(uint8_t kind, bool dashNotAllowed) const;
  void SendReply(uint8_t kind, bool dashNotAllowed);

  CWordRecognizer Recognizer;
  CShapeTable StartTable;
  CShapeTable IsolatedTable;
  CShapeTable EndTable;
  CCharTable MarkTable;
  CCharTable SegmentTable;
  CLexicon Lexicon;
  CCharRecognizer CharRecognizer;

 private:
  WordReader reader_;
  ReplySink sink_;
  std::recursive_mutex requestLock_;
  bool exited_ = false;
};

}  // namespace sirwand
