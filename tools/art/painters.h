// The painters of the graphics pack: one function per kind of sprite, drawing
// the index-th sprite of its run into a w x h cairo context. Keyed sprites
// draw their own dark edge; light sprites draw light shapes on nothing (they
// are put over black); opaque sprites fill their whole rectangle.
#pragma once

#include <cairo.h>

namespace meadowlex::art {

using Painter = void (*)(cairo_t* cr, int index, int w, int h);

// Board and flowers (paint_board.cpp).
void paintFlowerHead(cairo_t* cr, int index, int w, int h);
void paintPetalRing(cairo_t* cr, int index, int w, int h);
void paintBoardLetter(cairo_t* cr, int index, int w, int h);
void paintPetal(cairo_t* cr, int index, int w, int h);
void paintFallingFlower(cairo_t* cr, int index, int w, int h);
void paintGlow(cairo_t* cr, int index, int w, int h);
void paintLink(cairo_t* cr, int index, int w, int h);
void paintStem(cairo_t* cr, int index, int w, int h);
void paintLetterCover(cairo_t* cr, int index, int w, int h);
void paintLetterShadow(cairo_t* cr, int index, int w, int h);

// Interface pieces (paint_ui.cpp).
void paintBackgroundTile(cairo_t* cr, int index, int w, int h);
void paintClockBar(cairo_t* cr, int index, int w, int h);
void paintClockBlink(cairo_t* cr, int index, int w, int h);
void paintWordBar(cairo_t* cr, int index, int w, int h);
void paintWordSlot(cairo_t* cr, int index, int w, int h);
void paintTitleStrip(cairo_t* cr, int index, int w, int h);
void paintVersionGlyph(cairo_t* cr, int index, int w, int h);
void paintButtonTile(cairo_t* cr, int index, int w, int h);
void paintKeyCap(cairo_t* cr, int index, int w, int h);
void paintMessageFrame(cairo_t* cr, int index, int w, int h);
void paintFrameTile(cairo_t* cr, int index, int w, int h);

// The logo and the instruction pictures (paint_pictures.cpp).
void paintLogo(cairo_t* cr, int index, int w, int h);
void paintPictureBoard(cairo_t* cr, int index, int w, int h);
void paintPictureWordBar(cairo_t* cr, int index, int w, int h);
void paintPictureWordList(cairo_t* cr, int index, int w, int h);

}  // namespace meadowlex::art
