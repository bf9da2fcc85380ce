// Small helpers that tests share: padding expected texts and catching the
// number a call raises.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "text/run_error.h"

namespace ferrow {

// The text blank-filled (or cut) to width, as a fixed-width field holds it.
inline std::string Pad(std::string_view text, std::size_t width) {
  std::string padded(text.substr(0, width));
  padded.resize(width, ' ');
  return padded;
}

// The number a call raises, or 0 when it raises nothing.
inline int RaisedNumber(const std::function<void()>& call) {
  try {
    call();
  } catch (const RunError& error) {
    return error.number();
  }
  return 0;
}

}  // namespace ferrow
