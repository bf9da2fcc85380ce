// The double-line box-drawing bytes of code page 437 that the screen and the
// bulletin draw their frames with; written as single bytes, never converted.
#pragma once

namespace ferrow {

constexpr unsigned char kBoxTopLeft = 201;
constexpr unsigned char kBoxTopRight = 187;
constexpr unsigned char kBoxBottomLeft = 200;
constexpr unsigned char kBoxBottomRight = 188;
constexpr unsigned char kBoxHorizontal = 205;
constexpr unsigned char kBoxVertical = 186;
constexpr unsigned char kBoxTeeLeft = 185;   // vertical and left
constexpr unsigned char kBoxTeeRight = 204;  // vertical and right
constexpr unsigned char kBoxTeeDown = 203;   // down and horizontal
constexpr unsigned char kBoxTeeUp = 202;     // up and horizontal
constexpr unsigned char kBoxCross = 206;     // vertical and horizontal

}  // namespace ferrow
