# shellcheck shell=bash
# fanout_tree PY DIR FANOUT FILES: three levels of FANOUT directories below DIR
# (1 + F + F^2 + F^3 directories) with FILES sparse files in each of the lowest, so
# 100 000 of them cost inodes, not blocks. PY is a python3.
fanout_tree() {
    "$1" - "${@:2}" <<'PY'
import os, sys
tree, fanout, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
sizes = (0, 17, 512, 4096, 65536)
os.makedirs(tree)
for a in range(fanout):
    for b in range(fanout):
        for c in range(fanout):
            d = os.path.join(tree, f"a{a:02}", f"b{b:02}", f"c{c:02}")
            os.makedirs(d)
            for f in range(files):
                fd = os.open(os.path.join(d, f"file{f:03}.dat"), os.O_WRONLY | os.O_CREAT, 0o644)
                os.ftruncate(fd, sizes[(a + b + c + f) % len(sizes)])
                os.close(fd)
PY
    chmod -R a+rX "$2"
}
