#pragma once

class TControl_Panel;
class TDraw3D;
class TFormOfTexture;

// Names and descriptions for screen readers on the three windows and every
// control of the panel; the labels are tied to the fields they name. The
// view picture's description of the view itself is kept by the lab, which
// knows the sampling mode (DescribeViewPicture).
void NameForScreenReaders(TControl_Panel *panel, TDraw3D *view, TFormOfTexture *textureWindow);
