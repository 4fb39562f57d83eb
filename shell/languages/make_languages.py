#!/usr/bin/env python3
"""Builds the language files of the program folder from their sources.

Each language has one UTF-8 source here (NAME.txt, INI text that is easy to
edit and review); the program reads NAME.ini, which must be UTF-16 LE with a
byte-order mark: the Windows profile functions that read "LangCode" and
"NativeLanguage" understand only that and the ANSI code page.

    python3 make_languages.py          # writes ../../assets/Languages/*.ini
    python3 make_languages.py --check  # fails when a source is broken, lacks a
                                       # key of English, or the .ini is stale

Both the sources and the generated files are committed.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, '..', '..', 'assets', 'Languages'))
REQUIRED_TRANSLATION = ('LangCode', 'DefaultCharSet', 'DefaultFont', 'DefaultFontSize')


def parse(path):
    """Returns ({section: {key: value}}, errors) with the program's INI rules."""
    sections, errors, current = {}, [], None
    with open(path, encoding='utf-8') as f:
        text = f.read()
    if text.startswith('\ufeff'):
        errors.append('%s: sources are UTF-8 without a byte-order mark' % path)
    for no, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith(';'):
            continue
        if line.startswith('[') and line.endswith(']'):
            current = line[1:-1].strip().lower()
            if current in sections:
                errors.append('%s:%d: section [%s] twice' % (path, no, current))
            sections.setdefault(current, {})
            continue
        if current is None or '=' not in line:
            errors.append('%s:%d: not a key line: %r' % (path, no, line))
            continue
        key, value = (p.strip() for p in line.split('=', 1))
        if key.lower() in sections[current]:
            errors.append('%s:%d: key %s twice in [%s]' % (path, no, key, current))
        sections[current][key.lower()] = value
    return sections, errors


def render(path):
    with open(path, encoding='utf-8') as f:
        lines = f.read().splitlines()
    return '\ufeff'.encode('utf-16-le') + '\r\n'.join(lines + ['']).encode('utf-16-le')


def main():
    check = '--check' in sys.argv[1:]
    sources = sorted(n for n in os.listdir(HERE) if n.endswith('.txt'))
    english, errors = parse(os.path.join(HERE, 'English.txt'))
    for name in sources:
        path = os.path.join(HERE, name)
        data, errs = parse(path)
        errors += errs
        if not data.get('lang', {}).get('nativelanguage'):
            errors.append('%s: no [Lang] NativeLanguage' % name)
        for key in REQUIRED_TRANSLATION:
            if not data.get('translation', {}).get(key.lower()):
                errors.append('%s: no [Translation] %s' % (name, key))
        codes = data.get('translation', {}).get('langcode', '').split('|')
        for code in codes:
            if len(code) != 4 or any(c not in '0123456789ABCDEF' for c in code):
                errors.append('%s: bad LangCode entry %r' % (name, code))
        for section, keys in english.items():
            for key in keys:
                if key not in data.get(section, {}):
                    errors.append('%s: missing [%s] %s' % (name, section, key))
        for section, keys in data.items():
            for key in keys:
                if key not in english.get(section, {}):
                    errors.append('%s: [%s] %s is not a key of English' % (name, section, key))
        target = os.path.join(OUT, name[:-4] + '.ini')
        blob = render(path)
        if check:
            try:
                with open(target, 'rb') as f:
                    if f.read() != blob:
                        errors.append('%s is stale: run make_languages.py' % target)
            except OSError:
                errors.append('%s is missing: run make_languages.py' % target)
        elif not errors:
            with open(target, 'wb') as f:
                f.write(blob)
    for e in errors:
        print(e, file=sys.stderr)
    if check:
        print('%d language files checked' % len(sources))
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main())
