#include "OutsideCamera.h"

#include "PixelLine.h"

namespace {
Vector Cross(Vector a, Vector b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// u . (v x n): the determinant of the frame, 1 for an orthonormal one.
double FrameDeterminant(const ViewState &view)
{
    return Dot(view.AxisU, Cross(view.AxisV, view.ViewDir));
}

// The line parameter of P on the line through the eye: n . S = det, so
// n . (P - Eye) = T * det.
double LineParameter(const ViewState &view, Vector P)
{
    return Dot(view.ViewDir, VecSub(view.Eye, P)) / FrameDeterminant(view);
}
} // namespace

ImagePoint ProjectToImage(const ViewState &view, Vector P)
{
    ImagePoint point;
    const Vector d = VecSub(view.Eye, P);
    const double depth = Dot(view.ViewDir, d);
    if (depth == 0)
        return point;
    // u . S = x det, v . S = y det, n . S = det for the pass's S.
    const double x = Dot(view.AxisU, d) / depth;
    const double y = Dot(view.AxisV, d) / depth;
    point.Defined = true;
    point.Column = x * view.ScaleX + view.ShiftX;
    point.Row = y * view.ScaleY + view.ShiftY;
    point.T = depth / FrameDeterminant(view);
    point.InFront = point.T < 0;
    return point;
}

Vector LineDirection(const ViewState &view, double x, double y)
{
    return PixelLine(view).Direction(x, y);
}

Vector ScreenPoint(const ViewState &view, double x, double y)
{
    return VecSub(LineDirection(view, x, y), view.Eye);
}

PlaneMeeting MeetPlane(Vector from, Vector direction)
{
    PlaneMeeting meeting;
    if (direction.z == 0)
        return meeting;
    meeting.Meets = true;
    meeting.T = -from.z / direction.z;
    meeting.Point = {from.x + meeting.T * direction.x, from.y + meeting.T * direction.y, 0};
    return meeting;
}

bool ClipInFront(const ViewState &view, Vector &A, Vector &B, double nearest)
{
    // T is affine along the segment, so the cut is where it reaches -nearest.
    const double ta = LineParameter(view, A) + nearest;
    const double tb = LineParameter(view, B) + nearest;
    if (ta > 0 && tb > 0)
        return false;
    if (ta <= 0 && tb <= 0)
        return true;
    const double f = ta / (ta - tb);
    const Vector cut = {A.x + f * (B.x - A.x), A.y + f * (B.y - A.y), A.z + f * (B.z - A.z)};
    if (ta > 0)
        A = cut;
    else
        B = cut;
    return true;
}

void AimOutsideCamera(ViewState &camera, double azimuth, double elevation, double distance, double halfWindow)
{
    camera.AlfaView = azimuth;
    camera.BetaView = elevation;
    camera.CenterDist = distance;
    camera.X1 = -halfWindow;
    camera.X2 = halfWindow;
    camera.Y1 = -halfWindow;
    camera.Y2 = halfWindow;
    camera.SetWindow(camera.X1, camera.X2, camera.Y1, camera.Y2);
    camera.SetView(camera.Eye, camera.AlfaView, camera.BetaView, camera.CenterDist);
}
