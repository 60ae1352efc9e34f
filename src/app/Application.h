#pragma once

#include <memory>

class TControl_Panel;
class TFormOfTexture;

// Brings the three windows up in the program's order and owns them until the
// program ends: the control panel first, whose start-up work creates the view
// window and starts fetching the default texture in the background; the panel
// shows at once; the texture window comes last and stays hidden.
class TexelvueApplication {
public:
    TexelvueApplication();
    ~TexelvueApplication();
    TexelvueApplication(const TexelvueApplication &) = delete;
    TexelvueApplication &operator=(const TexelvueApplication &) = delete;

private:
    std::unique_ptr<TControl_Panel> Panel;
    std::unique_ptr<TFormOfTexture> TextureWindow;
};
