// The read only filter of the equation container: while it is on, only the
// rows the user may change are shown. Its state is one process-wide flag.
#pragma once

#include "ui/icnrctl.h"

// 0 off (at start), 1 on.
extern int readOnlyFilterFlag;

class ReadOnlyFilter : public FilterFn {
public:
    ReadOnlyFilter();
    ~ReadOnlyFilter() override;
    bool accepts(ICnrObj* object) const override;

    static void switchOff();
    static void switchOn();
    static int isOn();
};

// The window's entries: whether the filter is on, and switching it on.
int isReadOnlyFilterOn();
void setReadOnlyFilterOn();
