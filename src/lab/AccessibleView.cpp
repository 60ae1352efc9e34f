#include "AccessibleView.h"

#include "Graph3d.h"
#include "ImageView.h"
#include "ModeLabels.h"
#include "SamplingLab.h"

#include <QCoreApplication>

QString ViewDescription(const ViewParameters &figures, const QString &sampling)
{
    const auto figure = [](double value) { return QString::number(value, 'g', 6); };
    return QCoreApplication::translate("AccessibleView",
                                       "Perspective view of the textured square: horizontal angle %1°, vertical "
                                       "angle %2°, eye distance %3, window x %4 to %5, y %6 to %7; sampling: %8")
        .arg(figure(figures.AlfaView), figure(figures.BetaView), figure(figures.CenterDist), figure(figures.X1),
             figure(figures.X2), figure(figures.Y1), figure(figures.Y2), sampling);
}

void DescribeViewPicture(TDraw3D *view, TSamplingLab *sampling)
{
    QObject::connect(view, &TDraw3D::rendered, view->ImageView, [view, sampling] {
        if (!view->PassComplete)
            return;
        const SamplingChoices choices = sampling->Choices();
        QString mode = ModeLabel(choices);
        if (choices.Compare)
            mode += QStringLiteral(" | ") + ModeTitle(*choices.Compare);
        view->ImageView->setAccessibleDescription(ViewDescription(view->ShownFigures, mode));
    });
}
