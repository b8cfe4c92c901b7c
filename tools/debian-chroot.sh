#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs ./test (or another command of the tree) inside a minimal system of
# another Debian release, as a new user of that release would:
#     tools/debian-chroot.sh RELEASE [COMMAND...]      (as root)
# The system is made by debootstrap from Debian's archive (minbase and git)
# the first time, and kept in a cache folder outside the tree for the next
# runs: $PULZAN_CHROOT_CACHE, else $XDG_CACHE_HOME/pulzan32-chroot, else
# /var/cache/pulzan32-chroot. The packages ./test installs stay there too;
# --fresh throws the kept system away first. Each run gets a new clone of the
# tree's current commit, in /root/pulzan32, with its own build. proc, sys and
# dev are mounted inside (Xvfb and the tests' mount namespaces need them) and
# unmounted when the script ends, however it ends.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

fresh=false
if [ "${1:-}" = --fresh ]; then
    fresh=true
    shift
fi
if [ $# -lt 1 ]; then
    echo "usage: tools/debian-chroot.sh [--fresh] RELEASE [COMMAND...]" >&2
    exit 2
fi
release=$1
shift
[ $# -gt 0 ] || set -- ./test
if [ "$(id -u)" -ne 0 ]; then
    echo "tools/debian-chroot.sh needs root (debootstrap, chroot and mount)" >&2
    exit 1
fi

cache=${PULZAN_CHROOT_CACHE:-${XDG_CACHE_HOME:-/var/cache}/pulzan32-chroot}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
case "$cache/" in
"$here"/*)
    echo "the chroot cache $cache lies inside the tree; set PULZAN_CHROOT_CACHE elsewhere" >&2
    exit 1
    ;;
esac
mirror=${PULZAN_CHROOT_MIRROR:-http://deb.debian.org/debian}
root=$cache/$release

# One run at a time on one cached system.
exec 9>"$cache/$release.lock"
flock 9

source "$here/tools/setup.sh"
pulzan_ensure_packages chroot

mounts=()
unmount_all() {
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount -R "${mounts[i]}" 2>/dev/null || umount -R -l "${mounts[i]}" || true
    done
    mounts=()
}
trap unmount_all EXIT
trap 'exit 130' INT TERM

if $fresh || [ ! -f "$root/.pulzan32-complete" ]; then
    rm -rf --one-file-system "$root" "$root.tmp"
    echo "debootstrap: $release (minbase and git) into $root" >&2
    start=$(date +%s)
    debootstrap --variant=minbase --include=git "$release" "$root.tmp" "$mirror" \
        >"$cache/$release.debootstrap.log" 2>&1 ||
        { tail -n 30 "$cache/$release.debootstrap.log" >&2; exit 1; }
    # No service of a package starts inside.
    printf '#!/bin/sh\nexit 101\n' >"$root.tmp/usr/sbin/policy-rc.d"
    chmod 755 "$root.tmp/usr/sbin/policy-rc.d"
    touch "$root.tmp/.pulzan32-complete"
    mv "$root.tmp" "$root"
    echo "debootstrap took $(($(date +%s) - start)) s" >&2
fi

# The system's root is a mount point of its own, so that a test may make
# its mounts private there as on a real system.
mount --bind "$root" "$root"
mounts+=("$root")
mount --make-private "$root"
mount -t proc proc "$root/proc"
for d in sys dev; do
    mount --rbind "/$d" "$root/$d"
    mount --make-rslave "$root/$d"
done
cp -L /etc/resolv.conf "$root/etc/resolv.conf"

# A new clone of the commit in hand; the tree's build/ stays out.
rm -rf --one-file-system "$root/root/pulzan32"
git clone --quiet --no-hardlinks "$here" "$root/root/pulzan32"

echo "In Debian $release: $*" >&2
status=0
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c 'cd /root/pulzan32 && exec "$@"' bash "$@" || status=$?
exit "$status"
