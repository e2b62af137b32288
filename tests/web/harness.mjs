// What the site's browser tests share: a small static server, Debian's
// headless Chromium, pages that record every request and every error, and
// the program's codec (sharetexttool) to make real share texts and links.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFile, stat } from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '../..');
export const siteDir = path.join(sourceDir, 'web');

const tool = process.env.RUDOZU_SHARETEXT_TOOL;
if (!tool) throw new Error('RUDOZU_SHARETEXT_TOOL must name the built sharetexttool (ctest sets it)');

export function programWrites(mode, payload) {
    const run = spawnSync(tool, [mode], { input: JSON.stringify(payload), encoding: 'utf8', maxBuffer: 1 << 26 });
    assert.equal(run.status, 0, run.stderr);
    return run.stdout;
}

export function programReadsLink(link) {
    const run = spawnSync(tool, ['readlink'], { input: link, encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    return JSON.parse(run.stdout);
}

// The response headers that the README asks a server to send, read from its
// nginx example, so that the pages are tested under them.
export async function readmeHeaders() {
    const readme = await readFile(path.join(sourceDir, 'README.md'), 'utf8');
    const headers = {};
    for (const match of readme.matchAll(/^\s*add_header ([\w-]+) "([^"]*)" always;$/gm)) headers[match[1]] = match[2];
    assert.ok(headers['Content-Security-Policy'], 'the README gives the Content-Security-Policy header');
    return headers;
}

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
    '.png': 'image/png', '.deb': 'application/vnd.debian.binary-package', '.zip': 'application/zip',
};

// Serves `root`: index.html for folders, and a folder asked for without its
// slash redirected to it with the query kept, as static servers (Python's
// http.server among them) do.
export async function startServer(root, headers = {}) {
    // Links carry the list in the address: room for the longest.
    const server = http.createServer({ maxHeaderSize: 4 << 20 }, async (request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)));
        try {
            if (!file.startsWith(root)) throw new Error('outside the site');
            let target = file;
            if ((await stat(file)).isDirectory()) {
                if (!url.pathname.endsWith('/')) {
                    response.writeHead(301, { Location: `${url.pathname}/${url.search}` });
                    response.end();
                    return;
                }
                target = path.join(file, 'index.html');
            }
            const body = await readFile(target);
            response.writeHead(200, { ...headers, 'Content-Type': types[path.extname(target)] || 'application/octet-stream' });
            response.end(body);
        } catch {
            response.writeHead(404);
            response.end('not found');
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

// One browser for a test file, and the pages it opens. Every request is
// recorded, and every script error, CSP refusal or dialog: `check()` at the
// end asserts that none left the local servers and none went wrong.
export async function startBrowser() {
    const browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        // playwright-core adds --headless and a fresh, empty profile of its own.
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'],
        headless: true,
    });
    const requests = [];
    const localOrigins = new Set();
    const pageErrors = [];

    // `scale`: the page zoomed, as by the browser's zoom: a viewport that
    // many times smaller, in pixels that many times larger.
    async function newPage({ locale = 'en-US', colorScheme = 'light', width = 1024, height = 800, phone = false, scale = 1 } = {}) {
        const context = await browser.newContext({
            locale, colorScheme, acceptDownloads: true,
            viewport: { width: Math.round(width / scale), height: Math.round(height / scale) }, deviceScaleFactor: scale,
            ...(phone ? { hasTouch: true, isMobile: true } : {}),
        });
        context.on('request', (request) => requests.push(request.url()));
        const page = await context.newPage();
        page.on('pageerror', (error) => pageErrors.push(`${page.url()}: ${error.message}`));
        page.on('console', (message) => {
            if (message.type() === 'error') pageErrors.push(`${page.url()}: ${message.text()}`);
        });
        page.on('dialog', (dialog) => {
            pageErrors.push(`a dialog opened: ${dialog.message()}`);
            dialog.dismiss();
        });
        return { context, page };
    }

    async function close() {
        await browser.close();
        // Checked last, over every page of every test.
        assert.ok(requests.length > 5, 'requests were recorded');
        // "Open in Rudozu" hands its rudozu: link to the system, not to the network.
        const foreign = requests.filter((url) => !/^(blob|data|rudozu):/.test(url)
            && !localOrigins.has(new URL(url).origin));
        assert.deepEqual(foreign, [], 'requests to another host');
        assert.deepEqual(pageErrors, [], 'errors on the pages (script errors, refused by the CSP)');
    }

    return { newPage, close, allow: (origin) => localOrigins.add(origin) };
}
