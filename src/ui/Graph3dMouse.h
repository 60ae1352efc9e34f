#pragma once

// The whole state of the mouse navigation over the view image, shared by the
// view window's three mouse handlers (TDraw3D::ImageMouseDown, ...Move, ...Up).
extern bool Dragging; // a button went down over the image and no release has been reported since
extern int LastX;     // pointer x of the last handled press or move, pixels from the image's left edge
extern int LastY;     // pointer y of the same, pixels from the image's top edge, growing downwards
