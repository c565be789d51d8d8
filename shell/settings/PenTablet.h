// Whether the machine has a pen tablet: the system reports a tablet PC and lists a pen digitizer.
#pragma once

bool HasPenTablet();

// Where the answer comes from; tests put in their own (null puts back the system's) and get the old one.
struct PenTabletSource {
    bool (*isTabletPc)();
    bool (*hasPenDigitizer)();
};
const PenTabletSource* SetPenTabletSourceForTesting(const PenTabletSource* source);
