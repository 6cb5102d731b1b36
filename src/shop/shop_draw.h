#pragma once
// Drawing on the shop panel, shared by the shop's routines.  Everything printed during a
// visit is also appended to Status.Text (one line per printed line), so what the shop
// showed can be read back in order.
#include <string>

#include "platform/text.h"

// The panel's white 9.75-point bold Gothic font; lines are font size + 3 pixels apart.
const platform::FontSpec& Shop_Font();
constexpr double kShopLineHeight = 9.75 + 3;
// The menu's columns: the lines' labels, then their prices (a label ends a blank before it).
constexpr int kShopMenuLeft = 30, kShopPriceLeft = 180;

void Shop_Print(const std::string& text, double x, double y);  // at the nearest pixel
void Shop_Print(const std::string& text, double x, double y, const platform::FontSpec& font);
void Shop_Log_Break();                                          // a line break in Status.Text
// Fills the box (10, height - top)-(width - 10, height - 10) with RGB(10, 10, 10).
void Shop_Fill_Box(int top);

// The click target of menu line `line` over the box (left, top)-(right, bottom), shown; and all
// of them hidden, once the menu leaves the panel.
void Shop_Place_Line(int line, int left, int top, int right, int bottom);
void Shop_Hide_Lines();
