#!/bin/sh
# Fails when the platform layer's parts depend on each other the wrong way:
# a file of platform/pm that includes a header of platform/ui, a file of
# platform/ui that includes a private header of platform/pm, or a file of
# the layer that names the program's resources.
top=${1:-.}
status=0
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*"'
if grep -rnE "${include}ui/" "$top/platform/pm"; then
    echo "platform/pm includes the class library" >&2
    status=1
fi
if grep -rnE "${include}pm/[a-z_]*_p\.h\"" "$top/platform/ui"; then
    echo "platform/ui includes a private header of platform/pm" >&2
    status=1
fi
if grep -rnE 'programResources|resources/|"resources\.h"|"tables\.h"' "$top/platform"; then
    echo "the layer names the program's resources" >&2
    status=1
fi
[ $status -eq 0 ] && echo "the layer's parts depend on each other one way"
exit $status
