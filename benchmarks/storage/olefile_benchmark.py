#!/usr/bin/python3
"""olefile's figures for the compound-file benchmark: opens, lists and reads
every stream of the files storage_benchmark made (its folder as argument,
default /tmp/tessaly-storage-bench), best of five runs each."""
import os
import sys
import time

import olefile

folder = sys.argv[1] if len(sys.argv) > 1 else '/tmp/tessaly-storage-bench'
for name in ('big.cfb', 'many.cfb', 'package.msi'):
    path = os.path.join(folder, name)
    best = None
    for _ in range(5):
        start = time.perf_counter()
        ole = olefile.OleFileIO(path)
        total = 0
        for entry in ole.listdir(streams=True, storages=False):
            total += len(ole.openstream(entry).read())
        ole.close()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print('%-12s %10.1f ms  %d bytes' % (name, best * 1000, total))
