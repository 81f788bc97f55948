#pragma once

// The window that shows a word recogniser's ink (the practice dialog's
// writing frame; the server has none). The engine does not know the window
// system, so the program that owns the recogniser implements this over its
// own window.

namespace sirwand {

class RecognizerOwner {
 public:
  virtual ~RecognizerOwner() = default;

  // Whether the window exists.
  virtual bool HasWindow() const = 0;
  // Invalidates the whole window with its background erased and has it
  // repainted at once.
  virtual void RepaintNow() = 0;
};

}  // namespace sirwand
