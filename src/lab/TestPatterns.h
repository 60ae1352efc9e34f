#pragma once

#include "TestPattern.h"

#include <QObject>

class QMenu;
class TControl_Panel;
class TDraw3D;
class TFormOfTexture;

// "Texture › Test pattern" in the view window's menu, and "Test pattern" in
// the texture window's: each of the core's test patterns (see TestPattern.h)
// with a submenu of its sizes, loaded as a texture is loaded from a file. The
// pattern is the texture until another one is loaded; it saves as a picture,
// and in a saved view, as any texture does.
class TTestPatterns : public QObject {
    Q_OBJECT

public:
    TTestPatterns(TDraw3D *view, TFormOfTexture *textureWindow, TControl_Panel *panel);

    // Makes the pattern off the GUI thread and puts it in the texture window
    // as a loaded file would be: the window shown, Start enabled.
    void Load(const TestPattern &pattern);

    // The items are named "pattern.NAME.SIZE" ("pattern.star.256").
    QMenu *PatternMenu = nullptr;

private:
    TFormOfTexture *TextureWindow;
    TControl_Panel *Panel;
};
