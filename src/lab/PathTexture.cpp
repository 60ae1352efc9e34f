#include "PathTexture.h"

#include "ControlPanel.h"
#include "Errors.h"
#include "TestPattern.h"
#include "TextureLoader.h"
#include "UnitOfTexture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>

void ShowPathTexture(const SavedPath &path, TFormOfTexture *textureWindow, TControl_Panel *panel)
{
    if (path.Keyframes.empty())
        return;
    const SavedView &first = path.Keyframes.front().View;
    if (!first.Pattern && first.Texture.isEmpty())
        return;
    const bool shown = first.Pattern ? textureWindow->TexturePattern == first.Pattern
                                     : !textureWindow->TexturePattern && !textureWindow->TextureFile.isEmpty() &&
                                           QFileInfo(textureWindow->TextureFile).absoluteFilePath() ==
                                               QFileInfo(first.Texture).absoluteFilePath();
    if (shown)
        return;
    Bitmap texture;
    if (first.Pattern) {
        texture = MakeTestPattern(*first.Pattern);
    } else {
        try {
            texture = LoadTexture(first.Texture);
        } catch (const TexelError &error) {
            throw TexelError(QCoreApplication::translate("TPathPlayer", "The path's texture cannot be loaded: %1")
                                 .arg(QString::fromUtf8(error.what()))
                                 .toStdString());
        }
    }
    textureWindow->SetTexture(std::move(texture));
    textureWindow->TextureFile = first.Pattern ? QString() : first.Texture;
    textureWindow->TexturePattern = first.Pattern;
    textureWindow->show();
    if (panel)
        panel->Start_Button->setEnabled(true);
}
