#pragma once
// Mouse buttons, shift state, key codes and cursors with the Windows values
// the event handlers of the windows were written against, so handlers can
// be driven without a display.

namespace plat {

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Keys and buttons held during an event; ssDouble marks the press that
// arrives as the second click of a double click.
using TShiftState = unsigned;
enum : unsigned {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};

// Virtual-key codes; letters and digits are their upper-case ASCII codes.
enum : int {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_F1 = 0x70,
  VK_F12 = 0x7B,
};

enum TCursor : int { crDefault = 0, crArrow = -2, crHourGlass = -11, crDrag = -12 };

}  // namespace plat
