#!/usr/bin/env python3
"""Sets keys of a language file in place, keeping its code page 1251 and CR LF line ends.

    scripts/lngset.py Language/English.lng Texts Key1=Text1 Key2=Text2 ...

A key that exists in the section is replaced where it stands; a new one goes at
the end of the section; a missing section is added at the end of the file.
"""
import sys


def main():
    path, section, pairs = sys.argv[1], sys.argv[2], sys.argv[3:]
    lines = open(path, 'rb').read().decode('cp1251').split('\r\n')
    if lines and lines[-1] == '':
        lines.pop()
    header = '[%s]' % section
    if header not in lines:
        lines += [header]
    start = lines.index(header) + 1
    end = start
    while end < len(lines) and not lines[end].startswith('['):
        end += 1
    # New keys go after the section's last key, before the blank lines that part it from the next.
    while end > start and lines[end - 1].strip() == '':
        end -= 1
    for pair in pairs:
        key, value = pair.split('=', 1)
        for i in range(start, end):
            if lines[i].split('=', 1)[0].strip().lower() == key.lower():
                lines[i] = '%s=%s' % (key, value)
                break
        else:
            lines.insert(end, '%s=%s' % (key, value))
            end += 1
    open(path, 'wb').write(('\r\n'.join(lines) + '\r\n').encode('cp1251'))


if __name__ == '__main__':
    main()
