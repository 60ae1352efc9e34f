#pragma once

class QWidget;

// Gives a shown window the outer (frame) size `width` x `height`, as far as the
// window system tells the frame's size (checked again shortly after showing).
void SetOuterSize(QWidget *window, int width, int height);
