#!/usr/bin/env python3
"""Writes the compound-file fixtures of tests/platform/storage by hand from
the documented layout (header, FAT, directory entries), independent of the
code under test. Run it from this folder; the outputs are committed.

The base file (version 3, 512-byte sectors):
  sector 0       FAT
  sectors 1-2    directory: 0 root, 1 "Good" (100 bytes, mini), 2 "Big"
                 (5000 bytes), 3 "Sub" (storage), 4 "Inner" (70 bytes, mini)
  sector 3       mini FAT
  sector 4       mini stream: Good in mini sectors 0-1, Inner in 2-3
  sectors 5-14   Big
Each fault fixture changes one thing of it."""
import struct

ENDOFCHAIN, FREESECT, FATSECT, DIFSECT, NOSTREAM = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFC, 0xFFFFFFFF


def content(tag, size):
    return bytes((tag * 7 + i * 13) & 0xFF for i in range(size))


GOOD, BIG, INNER = content(1, 100), content(2, 5000), content(3, 70)


def entry(name, kind, colour=1, left=NOSTREAM, right=NOSTREAM, child=NOSTREAM, start=0, size=0,
          times=(0, 0), name_len=None, name_units=None, clsid=b'\0' * 16, state=0):
    units = name_units if name_units is not None else [ord(c) for c in name] + [0]
    raw = b''.join(struct.pack('<H', u) for u in units)
    raw = raw[:64].ljust(64, b'\0')
    length = name_len if name_len is not None else 2 * len(units)
    return (raw + struct.pack('<HBB', length, kind, colour) + struct.pack('<III', left, right, child)
            + clsid + struct.pack('<I', state) + struct.pack('<QQ', *times)
            + struct.pack('<IQ', start, size))


def unused_entry():
    return b'\0' * 68 + b'\xff' * 12 + b'\0' * 48


class Base:
    def __init__(self):
        self.header = {'minor': 0x3E, 'major': 3, 'order': 0xFFFE, 'shift': 9, 'mini_shift': 6,
                       'reserved': b'\0' * 6, 'dir_count': 0, 'fat_count': 1, 'dir_start': 1,
                       'txn': 0, 'cutoff': 4096, 'minifat_start': 3, 'minifat_count': 1,
                       'difat_start': ENDOFCHAIN, 'difat_count': 0, 'clsid': b'\0' * 16,
                       'difat': [0] + [FREESECT] * 108}
        self.fat = [FATSECT, 2, ENDOFCHAIN, ENDOFCHAIN, ENDOFCHAIN] + list(range(6, 15)) + [ENDOFCHAIN]
        self.minifat = [1, ENDOFCHAIN, 3, ENDOFCHAIN]
        self.entries = {
            0: dict(name='Root Entry', kind=5, child=3, start=4, size=256),
            1: dict(name='Good', kind=2, colour=0, start=0, size=100),
            2: dict(name='Big', kind=2, colour=0, start=5, size=5000),
            3: dict(name='Sub', kind=1, left=2, right=1, child=4, times=(0x01D0000000000000, 0x01D0000000000001),
                    clsid=bytes(range(16)), state=0x2A),
            4: dict(name='Inner', kind=2, start=2, size=70),
        }
        self.extra_sectors = {}
        self.cut = 0

    def bytes(self):
        head = header_of(self)
        assert len(head) == 512
        sectors = {}
        sectors[0] = b''.join(struct.pack('<I', v) for v in (self.fat + [FREESECT] * 128)[:128])
        directory = b''.join(entry(**self.entries[i]) if i in self.entries else unused_entry() for i in range(8))
        sectors[1], sectors[2] = directory[:512], directory[512:]
        sectors[3] = b''.join(struct.pack('<I', v) for v in (self.minifat + [FREESECT] * 128)[:128])
        sectors[4] = (GOOD.ljust(128, b'\0') + INNER.ljust(128, b'\0')).ljust(512, b'\0')
        for i in range(10):
            sectors[5 + i] = BIG[i * 512:(i + 1) * 512].ljust(512, b'\0')
        sectors.update(self.extra_sectors)
        data = head + b''.join(sectors[i] for i in range(max(sectors) + 1))
        return data[:len(data) - self.cut] if self.cut else data


def variant(change):
    b = Base()
    change(b)
    return b.bytes()


def set_entry(index, **fields):
    return lambda b: b.entries[index].update(fields)


def set_header(**fields):
    return lambda b: b.header.update(fields)


def set_fat(index, value):
    def change(b):
        b.fat[index] = value
    return change


def deep_nesting(b):
    # 1002 storages, each the only child of the one before: the one at depth
    # 1000 is too deep. Directory in sectors 1-251, FAT in sectors 252-253.
    count = 1002
    entries = [entry('Root Entry', 5, child=1, start=ENDOFCHAIN, size=0)]
    for i in range(1, count):
        entries.append(entry('S%d' % i, 1, child=i + 1 if i + 1 < count else NOSTREAM))
    dir_sectors = (len(entries) * 128 + 511) // 512
    directory = b''.join(entries).ljust(dir_sectors * 512, b'\0')
    fat = [FREESECT] * 256
    for s in range(1, dir_sectors):
        fat[s] = s + 1
    fat[dir_sectors] = ENDOFCHAIN
    fat[0] = ENDOFCHAIN  # an unused sector keeps the numbering simple
    fat_sectors = [dir_sectors + 1, dir_sectors + 2]
    for s in fat_sectors:
        fat[s] = FATSECT
    b.header.update(fat_count=2, dir_start=1, minifat_start=ENDOFCHAIN, minifat_count=0,
                    difat=fat_sectors + [FREESECT] * 107)
    b.bytes = lambda: (header_of(b) + b'\0' * 512 + directory
                       + b''.join(struct.pack('<I', v) for v in fat))


def header_of(b):
    h = b.header
    return (bytes.fromhex('d0cf11e0a1b11ae1') + h['clsid']
            + struct.pack('<HHHHH', h['minor'], h['major'], h['order'], h['shift'], h['mini_shift'])
            + h['reserved'] + struct.pack('<IIIIIIIII', h['dir_count'], h['fat_count'], h['dir_start'], h['txn'],
                                          h['cutoff'], h['minifat_start'], h['minifat_count'], h['difat_start'],
                                          h['difat_count'])
            + b''.join(struct.pack('<I', d) for d in h['difat']))


def difat_loop(b):
    # 240 FAT sectors named: 109 in the header, the rest through DIFAT sector
    # 15, whose next pointer is itself. The file is padded to 260 sectors.
    b.header.update(fat_count=240, difat_start=15, difat_count=2,
                    difat=[0] + list(range(16, 124)))
    difat = list(range(124, 251)) + [15]
    b.extra_sectors[15] = b''.join(struct.pack('<I', v) for v in difat)
    for s in range(16, 260):
        b.extra_sectors[s] = b'\0' * 512


def duplicate_names(b):
    b.entries[4]['left'] = 5
    b.entries[5] = dict(name='INNER', kind=2, colour=0, start=ENDOFCHAIN, size=0)


def not_terminated(b):
    b.entries[1]['name_units'] = [ord('G'), ord('o'), ord('o'), ord('d')]
    b.entries[1]['name_len'] = 8


def unzeroed_unused(b):
    b.entries[6] = dict(name='', kind=0, colour=0, name_units=[ord('x'), 0], name_len=0, start=0, size=0)


def claimed_twice(b):
    b.entries[2]['start'] = 4


def mis_sorted(b):
    # "Good" sorts after "Sub"; put it on the left.
    b.entries[3].update(left=1, right=2)


def red_root(b):
    b.entries[3]['colour'] = 0


DAMAGED_OPEN = {
    'not_compound.bin': lambda: b'PK\x03\x04 this is no compound file' + b'\0' * 600,
    'short_header.cfb': lambda: Base().bytes()[:300],
    'sector_1024.cfb': lambda: variant(set_header(shift=10)),
    'mini_sector_128.cfb': lambda: variant(set_header(mini_shift=7)),
    'cutoff_8192.cfb': lambda: variant(set_header(cutoff=8192)),
    'major_5.cfb': lambda: variant(set_header(major=5)),
    'byte_order.cfb': lambda: variant(set_header(order=0xFEFF)),
    'fat_count_huge.cfb': lambda: variant(set_header(fat_count=0x7FFFFFFF)),
    'fat_sector_outside.cfb': lambda: variant(set_header(difat=[999] + [FREESECT] * 108)),
    'difat_loop.cfb': lambda: variant(difat_loop),
    'dir_chain_loop.cfb': lambda: variant(set_fat(2, 1)),
    'dir_chain_free.cfb': lambda: variant(set_fat(1, FREESECT)),
    'dir_start_outside.cfb': lambda: variant(set_header(dir_start=4000)),
    'root_not_root.cfb': lambda: variant(set_entry(0, kind=1)),
    'root_tree_outside.cfb': lambda: variant(set_entry(0, child=77)),
    'root_tree_twice.cfb': lambda: variant(set_entry(2, left=3)),
    'root_duplicate.cfb': lambda: variant(lambda b: b.entries[2].update(name='GOOD', start=0, size=100)),
    'minifat_loop.cfb': lambda: variant(set_fat(3, 3)),
    'ministream_outside.cfb': lambda: variant(set_entry(0, start=500)),
    'ministream_too_long.cfb': lambda: variant(set_entry(0, size=10000)),
}

DAMAGED_ELEMENT = {
    'stream_outside.cfb': lambda: variant(set_entry(2, start=900)),
    'stream_loop.cfb': lambda: variant(set_fat(14, 5)),
    'stream_into_reserved.cfb': lambda: variant(set_fat(10, FATSECT)),
    'stream_too_long.cfb': lambda: variant(set_entry(2, size=9000)),
    'stream_huge.cfb': lambda: variant(set_entry(2, size=0xFFFFFFF0)),
    'stream_claimed_twice.cfb': lambda: variant(claimed_twice),
    'mini_outside.cfb': lambda: variant(set_entry(1, start=50)),
    'storage_tree_outside.cfb': lambda: variant(set_entry(3, child=60)),
    'storage_duplicate.cfb': lambda: variant(duplicate_names),
    'name_odd_length.cfb': lambda: variant(set_entry(1, name_len=65)),
    'name_not_terminated.cfb': lambda: variant(not_terminated),
    'unknown_type.cfb': lambda: variant(set_entry(1, kind=3)),
    'nested_too_deep.cfb': lambda: variant(deep_nesting),
}

STRICT_ONLY = {
    'minor_version.cfb': lambda: variant(set_header(minor=0x3B)),
    'header_clsid.cfb': lambda: variant(set_header(clsid=b'\1' * 16)),
    'reserved_fields.cfb': lambda: variant(set_header(reserved=b'\0\0\1\0\0\0')),
    'transaction.cfb': lambda: variant(set_header(txn=7)),
    'dir_count_v3.cfb': lambda: variant(set_header(dir_count=2)),
    'stream_times.cfb': lambda: variant(set_entry(1, times=(0x01D5000000000000, 0x01D5000000000000))),
    'red_root.cfb': lambda: variant(red_root),
    'mis_sorted.cfb': lambda: variant(mis_sorted),
    'unzeroed_unused.cfb': lambda: variant(unzeroed_unused),
    'short_last_sector.cfb': lambda: variant(lambda b: setattr(b, 'cut', 100)),
    'v3_size_high_bits.cfb': lambda: variant(set_entry(2, size=0x500001388)),
}

if __name__ == '__main__':
    with open('base.cfb', 'wb') as f:
        f.write(Base().bytes())
    for folder, table in (('open', DAMAGED_OPEN), ('element', DAMAGED_ELEMENT), ('strict', STRICT_ONLY)):
        import os
        os.makedirs(folder, exist_ok=True)
        for name, make in table.items():
            with open(os.path.join(folder, name), 'wb') as f:
                f.write(make())
