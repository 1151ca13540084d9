/*
 * Tests one row at a time against the shared flag, read anew at each call, so switching changes
 * only the answers of later calls.
 */
#include "readonlyfilter.h"

int readOnlyFilterFlag = 0;

ReadOnlyFilter::ReadOnlyFilter() = default;

ReadOnlyFilter::~ReadOnlyFilter() = default;

bool ReadOnlyFilter::accepts(ICnrObj* object) const
{
    // With the flag 0, object is never dereferenced; otherwise it must be non-null.
    if (readOnlyFilterFlag == 0)
        return true;
    return !object->isReadOnly();
}

void ReadOnlyFilter::switchOff()
{
    readOnlyFilterFlag = 0;
}

void ReadOnlyFilter::switchOn()
{
    readOnlyFilterFlag = 1;
}

int ReadOnlyFilter::isOn()
{
    return readOnlyFilterFlag;
}

int isReadOnlyFilterOn()
{
    return ReadOnlyFilter::isOn();
}

void setReadOnlyFilterOn()
{
    ReadOnlyFilter::switchOn();
}
