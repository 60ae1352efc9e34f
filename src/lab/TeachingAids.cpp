#include "TeachingAids.h"

#include "Graph3d.h"
#include "Graph3dMouse.h"
#include "HorizonAid.h"
#include "ImageView.h"
#include "LabText.h"
#include "PictureTexture.h"
#include "UnitOfTexture.h"

#include <QCoreApplication>
#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>
#include <QRect>
#include <QToolTip>

namespace {
QString Fixed(double value, int decimals)
{
    return FixedFigure(value, decimals);
}

QString Why(PixelStatus status)
{
    switch (status) {
    case PixelStatus::Drawn:
        return {};
    case PixelStatus::OutsideSquare:
        return QCoreApplication::translate("TTeachingAids", "outside the square");
    case PixelStatus::BehindEye:
        return QCoreApplication::translate("TTeachingAids", "behind the eye");
    case PixelStatus::ParallelToPlane:
        return QCoreApplication::translate("TTeachingAids", "parallel to the plane");
    case PixelStatus::NoTexture:
        return QCoreApplication::translate("TTeachingAids", "no texture loaded");
    }
    return {};
}
} // namespace

QString InspectorText(const PixelMapping &pixel)
{
    QStringList lines;
    lines << QCoreApplication::translate("TTeachingAids", "Pixel: column %1, row %2").arg(pixel.Column).arg(pixel.Row);
    lines << QCoreApplication::translate("TTeachingAids", "Screen plane: x = %1, y = %2").arg(Fixed(pixel.X, 6), Fixed(pixel.Y, 6));
    lines << QCoreApplication::translate("TTeachingAids", "Direction: S = (%1, %2, %3)")
                 .arg(Fixed(pixel.S.x, 6), Fixed(pixel.S.y, 6), Fixed(pixel.S.z, 6));
    if (pixel.Status != PixelStatus::ParallelToPlane)
        lines << QCoreApplication::translate("TTeachingAids", "Line parameter: t = %1").arg(Fixed(pixel.T, 4));
    if (pixel.HasHit)
        lines << QCoreApplication::translate("TTeachingAids", "Hit point: (%1, %2)").arg(Fixed(pixel.PlaneX, 3), Fixed(pixel.PlaneY, 3));
    if (pixel.Status == PixelStatus::Drawn) {
        lines << QCoreApplication::translate("TTeachingAids", "Texel: column %1, row %2, colour R %3 G %4 B %5")
                     .arg(pixel.TexelColumn)
                     .arg(pixel.TexelRow)
                     .arg(pixel.Red)
                     .arg(pixel.Green)
                     .arg(pixel.Blue);
    } else {
        lines << QCoreApplication::translate("TTeachingAids", "Texel: none, %1").arg(Why(pixel.Status));
    }
    return lines.join('\n');
}

QString InspectorFrameText(const ViewState &view, const PixelMapping &pixel)
{
    QStringList lines;
    const Vector E = view.Eye;
    lines << QCoreApplication::translate("TTeachingAids", "Eye: E = (%1, %2, %3)").arg(Fixed(E.x, 3), Fixed(E.y, 3), Fixed(E.z, 3));
    if (pixel.HasHit)
        lines << QCoreApplication::translate("TTeachingAids", "P = E + t \u00b7 S = (%1, %2, 0), the hit point").arg(Fixed(pixel.PlaneX, 3), Fixed(pixel.PlaneY, 3));
    else
        lines << QCoreApplication::translate("TTeachingAids", "P = E + t \u00b7 S: no hit point before the eye");
    lines << QCoreApplication::translate("TTeachingAids", "Frames: E, S, P in the world (x, y, z, z up); screen x, y along u (right), v (up);")
          << QCoreApplication::translate("TTeachingAids", "texel in the texture's columns and rows");
    lines << HorizonText(view);
    return lines.join('\n');
}

TTeachingAids::TTeachingAids(TDraw3D *view, TFormOfTexture *textureWindow)
    : QObject(textureWindow) // goes with the texture window, which goes first
    , View(view)
    , TextureWindow(textureWindow)
{
    // The figures are worth reading right after Start, before the view window
    // has been clicked.
    View->setAttribute(Qt::WA_AlwaysShowToolTips);

    connect(View->ImageView, &TImageView::toolTipRequested, this, &TTeachingAids::Inspect);
    connect(View->ImageView, &TImageView::pointerLeft, this, &TTeachingAids::EndInspection);
    connect(View->ImageView, &TImageView::mousePressed, this, &TTeachingAids::EndInspection);
    PictureTexture = new TPictureTexture(View, TextureWindow);
    // The marks of the picture on show belong to the texture it was drawn with.
    connect(PictureTexture, &TPictureTexture::leftTextureWindow, this, [this] {
        EndInspection();
        UpdateFootprint();
    });
    connect(View, &TDraw3D::rendered, this, [this] {
        // What was inspected belongs to the picture before.
        EndInspection();
        UpdateFootprint();
    });
    ShowFootprintAction = new QAction(tr("Show view footprint"), TextureWindow);
    ShowFootprintAction->setObjectName("overlay.footprint");
    ShowFootprintAction->setCheckable(true);
    TextureWindow->addAction(ShowFootprintAction);
    connect(ShowFootprintAction, &QAction::toggled, this, &TTeachingAids::UpdateFootprint);
    TextureWindow->AddOverlay([this](QPainter &painter) { Paint(painter); });
}

void TTeachingAids::MarkTexel(std::optional<QPoint> texel)
{
    if (texel == MarkedTexel)
        return;
    MarkedTexel = texel;
    TextureWindow->RefreshOverlays();
}

void TTeachingAids::SetFootprint(std::vector<TexturePoint> footprint)
{
    Footprint = std::move(footprint);
    TextureWindow->RefreshOverlays();
}

void TTeachingAids::Paint(QPainter &painter) const
{
    const Bitmap &texture = TextureWindow->Texture;
    if (!Footprint.empty()) {
        // Points near the horizon lie far off the texture; a margin around it
        // is all that can show.
        const std::vector<TexturePoint> visible =
            ClipToBox(Footprint, {-4, -4}, {texture.Width() + 4.0, texture.Height() + 4.0});
        QPolygonF outline;
        for (const TexturePoint &point : visible)
            outline << QPointF(point.Column, point.Row);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        // Cosmetic pens: the outline keeps its width in screen pixels at any zoom.
        QPen halo(Qt::white, 3);
        halo.setCosmetic(true);
        painter.setPen(halo);
        painter.drawPolygon(outline);
        QPen line(QColor(230, 0, 150), 1);
        line.setCosmetic(true);
        painter.setPen(line);
        painter.drawPolygon(outline);
        painter.restore();
        PaintFootprintLegend(painter);
    }
    if (MarkedTexel) {
        // A black ring right around the texel and a white one around that: one
        // of the two stands out on any colour.
        // The rings lie one and two screen pixels outside the texel, however
        // large the texture window draws it.
        const QPointF texel = *MarkedTexel;
        const double pixel = 1 / painter.transform().m11(); // one screen pixel, in texels
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 0));
        painter.drawRect(QRectF(texel.x() - pixel, texel.y() - pixel, 1 + pixel, 1 + pixel));
        painter.setPen(QPen(Qt::white, 0));
        painter.drawRect(QRectF(texel.x() - 2 * pixel, texel.y() - 2 * pixel, 1 + 3 * pixel, 1 + 3 * pixel));
        painter.restore();
    }
}

void TTeachingAids::PaintFootprintLegend(QPainter &painter) const
{
    // In screen pixels, at the top left of what the window shows of the texture.
    const QRect shown = TextureWindow->ImageView->visibleRegion().boundingRect();
    painter.save();
    painter.resetTransform();
    painter.setFont(LabelFont(painter.font()));
    const QString text = tr("View footprint"); // short enough for a small texture
    const QFontMetrics metrics(painter.font());
    const QRect box(shown.left() + 4, shown.top() + 4, 28 + metrics.horizontalAdvance(text), metrics.height() + 6);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    const int middle = box.top() + box.height() / 2;
    painter.setPen(QPen(QColor(230, 0, 150), 1));
    painter.drawLine(box.left() + 5, middle, box.left() + 21, middle);
    painter.setPen(Qt::black);
    painter.drawText(box.adjusted(26, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    painter.restore();
}

void TTeachingAids::Inspect(int column, int row, QPoint globalPos)
{
    // A drag renders at every move: the inspector keeps quiet meanwhile.
    if (Dragging || QGuiApplication::mouseButtons() != Qt::NoButton) {
        EndInspection();
        return;
    }
    const Bitmap &image = View->Image;
    if (column < 0 || row < 0 || column >= image.Width() || row >= image.Height()) {
        EndInspection();
        return;
    }

    QString text;
    std::optional<QPoint> texel;
    const QString note = PictureNote ? PictureNote() : QString();
    if (!View->PassComplete) {
        text = tr("Pixel: column %1, row %2\nNo view rendered yet").arg(column).arg(row);
    } else if (!note.isEmpty()) {
        text = tr("Pixel: column %1, row %2\n%3").arg(column).arg(row).arg(note);
    } else {
        const PixelMapping pixel = MapPixel(*View, &PictureTexture->Texture(), column, row);
        text = InspectorText(pixel) + '\n' + InspectorFrameText(*View, pixel);
        for (const auto &lines : MoreLines) {
            const QString more = lines(column, row);
            if (!more.isEmpty())
                text += '\n' + more;
        }
        if (pixel.Status == PixelStatus::Drawn && PictureTexture->InTextureWindow())
            texel = QPoint(pixel.TexelColumn, pixel.TexelRow);
        emit pixelInspected(column, row);
    }
    // The tip goes when the pointer leaves the pixel; the next one follows at once.
    QToolTip::showText(globalPos, text, View->ImageView, QRect(column, row, 1, 1));
    MarkTexel(texel);
}

void TTeachingAids::AddInspectorLines(std::function<QString(int column, int row)> lines)
{
    MoreLines.push_back(std::move(lines));
}

void TTeachingAids::EndInspection()
{
    if (QToolTip::isVisible())
        QToolTip::hideText();
    MarkTexel(std::nullopt);
    emit inspectionEnded();
}

void TTeachingAids::UpdateFootprint()
{
    if (!ShowFootprintAction->isChecked() || !View->PassComplete || !PictureTexture->InTextureWindow()) {
        SetFootprint({});
        return;
    }
    SetFootprint(ViewFootprint(*View, &TextureWindow->Texture));
}
