/*
 * Works out one drag step without touching any window: the old state is copied, each held button
 * changes its figures in turn, and only the changed figures get a text. The pointer position is
 * stored last, because both branches subtract the previous one.
 */
#include "Navigation.h"

#include "Numbers.h"

DragStep DragMove(const DragState &old, bool leftHeld, bool rightHeld, int x, int y)
{
    DragStep step;
    DragState &s = step.State;
    s = old;

    if (leftHeld) {
        s.AlfaView = s.AlfaView - x + s.LastX;
        s.BetaView = s.BetaView + y - s.LastY;
        // One step only: a move of more than 360 pixels can leave the angle
        // outside 0..360 until a later move.
        if (s.AlfaView >= 360)
            s.AlfaView -= 360;
        else if (s.AlfaView < 0)
            s.AlfaView += 360;
        if (s.BetaView > 90)
            s.BetaView = 90;
        else if (s.BetaView < -90)
            s.BetaView = -90;
        step.AlfaText = FormatFixed(s.AlfaView, 3, 0);
        step.BetaText = FormatFixed(s.BetaView, 3, 0);
    }

    if (rightHeld) {
        // A distance of 12 with 5 pixels to the right gives 7, which is raised to 10.
        s.CenterDist = s.CenterDist - x + s.LastX;
        if (s.CenterDist < 10)
            s.CenterDist = 10;
        step.DistText = FormatFixed(s.CenterDist, 3, 0);
    }

    s.LastX = x;
    s.LastY = y;
    return step;
}
