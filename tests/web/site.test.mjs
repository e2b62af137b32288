// The site as it is published: scripts/make-site.py over what a build has
// (the Debian package made by cpack, as the README makes it, and stand-ins
// for the Windows files, which this build does not make), served and read in
// Chromium. Each download that the home pages list must answer with the
// file, whose SHA-256 is the one listed; what was not built is left out, and
// said so.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash, randomBytes } from 'node:crypto';
import { mkdir, mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import zlib from 'node:zlib';

import { readmeHeaders, sourceDir, startBrowser, startServer } from './harness.mjs';

const build = process.env.RUDOZU_BUILD_DIR;
const version = process.env.RUDOZU_VERSION;
if (!build || !version) throw new Error('RUDOZU_BUILD_DIR and RUDOZU_VERSION must be set (ctest sets them)');

const files = {
    setup: `rudozu-${version}-setup.exe`,
    zip: `rudozu-${version}-windows-x86_64.zip`,
    deb: `rudozu_${version}_amd64.deb`,
};
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// A PNG of one colour, made here: the screenshots' stand-ins.
function png(width, height) {
    const crcTable = Array.from({ length: 256 }, (_, n) => {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        return c >>> 0;
    });
    const crc = (bytes) => {
        let c = 0xffffffff;
        for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
        return (c ^ 0xffffffff) >>> 0;
    };
    const chunk = (type, data) => {
        const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
        const out = Buffer.alloc(body.length + 8);
        out.writeUInt32BE(data.length, 0);
        body.copy(out, 4);
        out.writeUInt32BE(crc(body), body.length + 4);
        return out;
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header.set([8, 2, 0, 0, 0], 8);
    const row = Buffer.concat([Buffer.from([0]), Buffer.alloc(width * 3, 0x46)]);
    const pixels = zlib.deflateSync(Buffer.concat(Array.from({ length: height }, () => row)));
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk('IHDR', header), chunk('IDAT', pixels), chunk('IEND', Buffer.alloc(0))]);
}

function makeSite(out, folders, shots) {
    const run = spawnSync('python3', [path.join(sourceDir, 'scripts/make-site.py'), out, '--version', version,
        ...folders.flatMap((folder) => ['--from', folder]), '--screenshots', shots], { encoding: 'utf8' });
    return { status: run.status, stderr: run.stderr };
}

let work;
let browser;
const servers = [];
let originals;

async function serve(root) {
    const { server, origin } = await startServer(root, await readmeHeaders());
    servers.push(server);
    browser.allow(origin);
    return origin;
}

before(async () => {
    work = await mkdtemp(path.join(tmpdir(), 'rudozu-site-'));
    // The package as the README makes it, into a folder of the test's own.
    const cpack = spawnSync(process.env.RUDOZU_CPACK || 'cpack', ['-G', 'DEB', '--config', path.join(build, 'CPackConfig.cmake'), '-B', path.join(work, 'deb')],
        { cwd: work, encoding: 'utf8' });
    assert.equal(cpack.status, 0, cpack.stdout + cpack.stderr);
    await mkdir(path.join(work, 'windows'));
    await writeFile(path.join(work, 'windows', files.setup), randomBytes(300_000));
    await writeFile(path.join(work, 'windows', files.zip), randomBytes(123_457));
    await mkdir(path.join(work, 'shots'));
    await writeFile(path.join(work, 'shots', 'running-light-en.png'), png(100, 76));
    await writeFile(path.join(work, 'shots', 'totals-running-dark-ja.png'), png(100, 76));
    originals = {
        [files.deb]: sha256(await readFile(path.join(work, 'deb', files.deb))),
        [files.setup]: sha256(await readFile(path.join(work, 'windows', files.setup))),
        [files.zip]: sha256(await readFile(path.join(work, 'windows', files.zip))),
    };
    browser = await startBrowser();
});

after(async () => {
    try {
        await browser?.close();
    } finally {
        for (const server of servers) {
            server.closeAllConnections();
            server.close();
        }
        if (work) await rm(work, { recursive: true, force: true });
    }
});

// What a home page lists: each download's link, file name and checksum.
const listed = (page) => page.$$eval('.downloads li', (items) => items.map((item) => ({
    href: item.querySelector('a.file').getAttribute('href'),
    name: item.querySelector('.meta').textContent.split(' · ')[0],
    sha256: item.querySelector('.sha256 code').textContent,
})));

test('each download on both home pages answers with the file whose SHA-256 is listed', async () => {
    const site = path.join(work, 'site');
    const made = makeSite(site, [path.join(work, 'deb'), path.join(work, 'windows')], path.join(work, 'shots'));
    assert.equal(made.status, 0, made.stderr);
    assert.match(made.stderr, /narrow-dark-en\.png not found: left out/);
    const origin = await serve(site);
    const { context, page } = await browser.newPage();

    for (const [home, policy] of [['/', '/en/apps/rudozu/privacy-policy'], ['/ja/', '/apps/rudozu/privacy-policy']]) {
        // The privacy policy's "Rudozu" leads to the home page of its language.
        await page.goto(`${origin}${policy}`);
        await page.click('footer a');
        assert.equal(new URL(page.url()).pathname, home);
        const downloads = await listed(page);
        assert.deepEqual(downloads.map((download) => download.name), [files.setup, files.zip, files.deb]);
        for (const download of downloads) {
            assert.equal(download.href, `/downloads/${download.name}`);
            const response = await page.request.get(`${origin}${download.href}`);
            assert.equal(response.status(), 200, download.href);
            assert.equal(sha256(await response.body()), download.sha256, `${home}: ${download.name}`);
            assert.equal(download.sha256, originals[download.name], `${home}: ${download.name} is the built file`);
        }
        assert.match(await page.textContent('#downloads'), new RegExp(`sudo apt install ./${files.deb.replaceAll('.', '\\.')}`));
        assert.equal(await page.locator('.missing').count(), 0);

        // The screenshots that exist, shown at their size; the others left out.
        const shots = await page.$$eval('.shots img', (images) => images.map((image) => [
            image.getAttribute('src'), image.getAttribute('width'), image.getAttribute('height')]));
        assert.deepEqual(shots, [[home === '/' ? '/screenshots/running-light-en.png' : '/screenshots/totals-running-dark-ja.png', '100', '76']]);
        const loaded = await page.$eval('.shots img', async (image) => {
            image.loading = 'eager';
            await image.decode();
            return image.naturalWidth;
        });
        assert.equal(loaded, 100);
    }
    await context.close();

    // The checksums file the pages point to checks every download.
    const check = spawnSync('sha256sum', ['-c', 'SHA256SUMS'], { cwd: path.join(site, 'downloads'), encoding: 'utf8' });
    assert.equal(check.status, 0, check.stdout + check.stderr);
    assert.equal(check.stdout.trim().split('\n').length, 3);
});

test('a download that was not built is left out, and the pages and the script say so', async () => {
    const site = path.join(work, 'site-debian-only');
    const made = makeSite(site, [path.join(work, 'deb')], path.join(work, 'none'));
    assert.equal(made.status, 0, made.stderr);
    assert.match(made.stderr, new RegExp(`${files.setup.replaceAll('.', '\\.')} not found in .*: left out`));
    assert.match(made.stderr, new RegExp(`${files.zip.replaceAll('.', '\\.')} not found`));
    assert.deepEqual((await readdir(path.join(site, 'downloads'))).sort(), ['SHA256SUMS', files.deb]);
    const origin = await serve(site);
    const { context, page } = await browser.newPage();
    for (const [home, missing] of [
        ['/', 'Not available for this version yet: Windows installer, Windows, as a zip.'],
        ['/ja/', 'このバージョンではまだ提供していません: Windows インストーラー、Windows 用 zip。'],
    ]) {
        await page.goto(`${origin}${home}`);
        assert.deepEqual((await listed(page)).map((download) => download.name), [files.deb]);
        assert.equal(await page.textContent('.missing'), missing);
        assert.equal(await page.locator('.shots').count(), 0, 'no screenshots, no empty frame');
    }
    await context.close();

    const nothing = makeSite(path.join(work, 'site-nothing'), [path.join(work, 'none')], path.join(work, 'none'));
    assert.equal(nothing.status, 0, nothing.stderr);
    assert.match(await readFile(path.join(work, 'site-nothing', 'index.html'), 'utf8'), /No downloads are available on this copy of the site/);
});

test('the script replaces a folder only if it wrote it', async () => {
    const folder = path.join(work, 'someone-elses');
    await mkdir(folder);
    await writeFile(path.join(folder, 'keep.txt'), 'mine');
    const made = makeSite(folder, [path.join(work, 'deb')], path.join(work, 'shots'));
    assert.notEqual(made.status, 0);
    assert.match(made.stderr, /was not written by make-site; not replacing it/);
    assert.equal(await readFile(path.join(folder, 'keep.txt'), 'utf8'), 'mine');
    // Its own output it replaces, without what an earlier run left.
    const site = path.join(work, 'site-again');
    assert.equal(makeSite(site, [path.join(work, 'deb'), path.join(work, 'windows')], path.join(work, 'shots')).status, 0);
    assert.equal(makeSite(site, [path.join(work, 'deb')], path.join(work, 'shots')).status, 0);
    assert.deepEqual((await readdir(path.join(site, 'downloads'))).sort(), ['SHA256SUMS', files.deb]);
});
