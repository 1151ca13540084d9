/*
 * Answers a keys-help request with one fixed panel id and reports it handled.
 */
#include "keyshelp.h"

bool KeysHelpHandler::keysHelpId(IEvent& event)
{
    event.setResult(keysHelpPanel);
    return true;
}
