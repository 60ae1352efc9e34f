#pragma once

class TControl_Panel;

// Tooltips on every field and button of the control panel saying what it
// means, with its unit and the name of the matching texelvue-render option.
// Nothing else of the panel changes.
void AddPanelToolTips(TControl_Panel *panel);
