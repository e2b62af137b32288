#!/usr/bin/env python3
"""Writes the web site as it is published: the files of web/, the downloads
of one version with their SHA-256 checksums, and the screenshots.

    scripts/make-site.py OUT --version 1.1.0 [--from DIR]... [--screenshots DIR]

Each download is looked for under its file name in the --from folders, in
order (default: build/); what is found is copied to OUT/downloads/, listed in
OUT/downloads/SHA256SUMS and on both home pages (/ and /ja/) with its size
and checksum. A download that is not found is left out, and both the home
pages and this script's standard error say so. The screenshots that
scripts/screenshots.sh takes are copied from --screenshots (default:
screenshots/) to OUT/screenshots/, where the home pages show them and the
AppStream metainfo finds them; a missing one is left out the same way.

OUT is replaced as a whole; an existing folder is replaced only if this
script wrote it (it holds .rudozu-site). Standard library only.
"""

import argparse
import hashlib
import html
import shutil
import struct
import sys
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
MARK = '.rudozu-site'

# What is offered, in this order: file name, then per language its title, a
# line on what it is for and the command that installs it, if any.
DOWNLOADS = [
    ('rudozu-{version}-setup.exe', {
        'en': ('Windows installer', 'Windows 10 or later, 64-bit.', None),
        'ja': ('Windows インストーラー', 'Windows 10 以降(64 ビット)。', None),
    }),
    ('rudozu-{version}-windows-x86_64.zip', {
        'en': ('Windows, as a zip', 'Windows 10 or later, 64-bit, without installing: '
               'unpack it anywhere and start rudozu.exe.', None),
        'ja': ('Windows 用 zip', 'Windows 10 以降(64 ビット)。インストール不要: '
               '好きな場所に展開して rudozu.exe を起動します。', None),
    }),
    ('rudozu_{version}_amd64.deb', {
        'en': ('Debian package', 'Debian 12 (bookworm) on a 64-bit PC:', 'sudo apt install ./{file}'),
        'ja': ('Debian パッケージ', 'Debian 12(bookworm)、64 ビット PC:', 'sudo apt install ./{file}'),
    }),
]

# The home pages' screenshots, per language: file, description.
SHOTS = {
    'en': [
        ('running-light-en.png', 'A list of timers in a wide window, light, the second timer running'),
        ('narrow-dark-en.png', 'The same list in a narrow window, dark'),
    ],
    'ja': [
        ('totals-running-dark-ja.png', '広いウィンドウのタイマーリスト(ダーク)。2 番目のタイマーが実行中'),
        ('narrow-light-ja.png', '狭いウィンドウの同じリスト(ライト)'),
    ],
}
# Besides those, what the AppStream metainfo shows.
METAINFO_SHOTS = ['running-light-en.png', 'blinking-dark-en.png']

TEXTS = {
    'en': {
        'version': 'Version {version}',
        'none': 'No downloads are available on this copy of the site.',
        'missing': 'Not available for this version yet: {names}.',
        'check': 'To check a download, compare its SHA-256 with the one above: on Linux, '
                 'with <a href="/downloads/SHA256SUMS">SHA256SUMS</a> in the same folder, '
                 '<code>sha256sum -c --ignore-missing SHA256SUMS</code>; on Windows, '
                 '<code>Get-FileHash .\\{example}</code> in PowerShell.',
        'join': ', ',
    },
    'ja': {
        'version': 'バージョン {version}',
        'none': 'このサイトにはダウンロードできるファイルがありません。',
        'missing': 'このバージョンではまだ提供していません: {names}。',
        'check': 'ダウンロードしたファイルは、SHA-256 を上の値と比べて確かめられます。Linux では '
                 '<a href="/downloads/SHA256SUMS">SHA256SUMS</a> を同じフォルダーに置いて '
                 '<code>sha256sum -c --ignore-missing SHA256SUMS</code>、Windows では PowerShell で '
                 '<code>Get-FileHash .\\{example}</code> を実行します。',
        'join': '、',
    },
}

PAGES = {'en': 'index.html', 'ja': 'ja/index.html'}


def human_size(size):
    for unit in ('bytes', 'KB', 'MB', 'GB'):
        if size < 1000 or unit == 'GB':
            return f'{size} {unit}' if unit == 'bytes' else f'{size:.1f} {unit}'
        size /= 1000
    return ''


def png_size(path):
    """Width and height from a PNG's header, or None."""
    with open(path, 'rb') as file:
        head = file.read(24)
    if len(head) < 24 or head[:8] != b'\x89PNG\r\n\x1a\n' or head[12:16] != b'IHDR':
        return None
    return struct.unpack('>II', head[16:24])


def sha256(path):
    digest = hashlib.sha256()
    with open(path, 'rb') as file:
        for block in iter(lambda: file.read(1 << 20), b''):
            digest.update(block)
    return digest.hexdigest()


def replace_between(text, name, content, page):
    start, end = f'<!-- {name} -->', f'<!-- /{name} -->'
    first, last = text.find(start), text.find(end)
    if first < 0 or last < first:
        sys.exit(f'make-site: {page} lacks the markers {start} ... {end}')
    return text[:first + len(start)] + '\n' + content + '\n' + text[last:]


def downloads_html(language, version, found, missing):
    texts = TEXTS[language]
    if not found:
        lines = [f'<p>{texts["none"]}</p>']
    else:
        lines = [f'<p>{html.escape(texts["version"].format(version=version))}</p>', '<ul class="downloads">']
        for name, titles, size, digest in found:
            title, note, command = titles[language]
            command = f' <code>{html.escape(command.format(file=name))}</code>' if command else ''
            lines += [
                '<li>',
                f'  <a class="file" href="/downloads/{html.escape(name)}" download>{html.escape(title)}</a>',
                f'  <span class="meta">{html.escape(name)} · {html.escape(human_size(size))}</span>',
                f'  <div class="note">{html.escape(note)}{command}</div>',
                f'  <div class="sha256">SHA-256 <code>{digest}</code></div>',
                '</li>',
            ]
        lines.append('</ul>')
    if missing and found:
        names = texts['join'].join(html.escape(titles[language][0]) for titles in missing)
        lines.append(f'<p class="missing">{texts["missing"].format(names=names)}</p>')
    if found:
        lines.append(f'<p>{texts["check"].format(example=html.escape(found[0][0]))}</p>')
    return '\n'.join(lines)


def shots_html(shots):
    if not shots:
        return ''
    lines = ['<div class="shots">']
    for name, description, size in shots:
        dimensions = f' width="{size[0]}" height="{size[1]}"' if size else ''
        lines.append(f'  <figure><img src="/screenshots/{html.escape(name)}"{dimensions} '
                     f'alt="{html.escape(description)}" loading="lazy"></figure>')
    lines.append('</div>')
    return '\n'.join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('out', type=Path)
    parser.add_argument('--version', required=True)
    parser.add_argument('--from', dest='folders', type=Path, action='append')
    parser.add_argument('--screenshots', type=Path, default=SOURCE / 'screenshots')
    args = parser.parse_args()
    folders = args.folders or [SOURCE / 'build']
    out = args.out.resolve()

    if out.exists():
        if not (out / MARK).exists() and any(out.iterdir()):
            sys.exit(f'make-site: {out} exists and was not written by make-site; not replacing it')
        shutil.rmtree(out)
    shutil.copytree(SOURCE / 'web', out)
    (out / MARK).write_text('written by scripts/make-site.py; replaced as a whole on the next run\n')

    found, missing = [], []
    for pattern, titles in DOWNLOADS:
        name = pattern.format(version=args.version)
        source = next((folder / name for folder in folders if (folder / name).is_file()), None)
        if source is None:
            missing.append(titles)
            print(f'make-site: {name} not found in {", ".join(map(str, folders))}: left out', file=sys.stderr)
            continue
        (out / 'downloads').mkdir(exist_ok=True)
        shutil.copyfile(source, out / 'downloads' / name)
        found.append((name, titles, source.stat().st_size, sha256(out / 'downloads' / name)))
    if found:
        sums = ''.join(f'{digest}  {name}\n' for name, _, _, digest in found)
        (out / 'downloads' / 'SHA256SUMS').write_text(sums)

    copied = {}
    for name in sorted({name for shots in SHOTS.values() for name, _ in shots} | set(METAINFO_SHOTS)):
        source = args.screenshots / name
        if not source.is_file():
            print(f'make-site: screenshot {source} not found: left out', file=sys.stderr)
            continue
        (out / 'screenshots').mkdir(exist_ok=True)
        shutil.copyfile(source, out / 'screenshots' / name)
        copied[name] = png_size(source)

    for language, page in PAGES.items():
        path = out / page
        text = path.read_text(encoding='utf-8')
        text = replace_between(text, 'downloads', downloads_html(language, args.version, found, missing), page)
        shots = [(name, description, copied[name]) for name, description in SHOTS[language] if name in copied]
        text = replace_between(text, 'screenshots', shots_html(shots), page)
        path.write_text(text, encoding='utf-8')

    print(f'make-site: {out}: {len(found)} of {len(DOWNLOADS)} downloads, {len(copied)} screenshots')


if __name__ == '__main__':
    main()
