// The main window and its page, on the real application under Xvfb.
import { readFileSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { CPU_PAINTING, machineHasGpu, useLaunchedApp } from '../support/native-app';
import { processTree } from '../support/processes';
import { screenSize, topLevelWindows, windowProperties, MAIN_WINDOW_TITLE } from '../support/x11';

const TITLE = MAIN_WINDOW_TITLE;

describe('the main window', () => {
  const app = useLaunchedApp();
  const { harness } = app;

  it('opens titled, 600 × 820 inside, centred, no smaller than 420 × 640, with its icon', async () => {
    const windows = topLevelWindows(harness.display).filter((w) => w.title === TITLE);
    expect(windows).toHaveLength(1);
    const [window] = windows;
    expect(await app.session().execute('return [window.innerWidth, window.innerHeight]')).toEqual([
      600, 820,
    ]);
    expect([window.width, window.height]).toEqual([600, 820]);
    const screen = screenSize(harness.display);
    expect(Math.abs(window.x - (screen.width - window.width) / 2)).toBeLessThanOrEqual(1);
    expect(Math.abs(window.y - (screen.height - window.height) / 2)).toBeLessThanOrEqual(1);
    const properties = windowProperties(
      harness.display,
      window.id,
      'WM_NORMAL_HINTS',
      '_NET_WM_ICON',
    );
    expect(properties).toContain('program specified minimum size: 420 by 640');
    for (const size of [16, 24, 32, 48, 64, 256])
      expect(properties).toContain(`Icon (${size} x ${size})`);
    expect(await app.session().title()).toBe('Stepwright');
  });

  it('serves the entry page for "/", "/index.html" and "/auth/callback", each with the policy', async () => {
    const pages = await app
      .session()
      .evaluate<{ path: string; body: string; type: string; csp: string }[]>(
        `return Promise.all(['/', '/index.html', '/auth/callback'].map(async (path) => {
         const response = await fetch(path);
         return { path, body: await response.text(), type: response.headers.get('content-type'),
                  csp: response.headers.get('content-security-policy') };
       }));`,
      );
    for (const page of pages) {
      expect(page.body, page.path).toBe(pages[1].body);
      expect(page.type, page.path).toMatch(/^text\/html/);
      // The two scripts the host injects are admitted by hash, page scripts by origin.
      expect(page.csp, page.path).toMatch(/script-src 'self' 'sha256-[^']+' 'sha256-[^']+'(;|$)/);
    }
    expect(pages[1].body).toContain('<title>Stepwright</title>');
  });

  it('has WebKit paint on the CPU when the machine has no GPU, and with its own painter otherwise', () => {
    const [[name, value]] = Object.entries(CPU_PAINTING);
    const expected = machineHasGpu() ? undefined : `${name}=${value}`;
    const webProcesses = processTree(harness.driverPid ?? -1).filter((pid) =>
      readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('WebKitWebProces'),
    );
    expect(webProcesses.length).toBeGreaterThan(0);
    for (const pid of webProcesses) {
      const environment = readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0');
      const painter = environment.find((entry) => entry.startsWith(`${name}=`));
      expect(painter).toBe(expected);
    }
  });

  describe('keeps the page on its own origin', () => {
    let server: Server;
    let requests = 0;
    let port = 0;

    beforeAll(async () => {
      server = createServer((_, response) => {
        requests += 1;
        response.setHeader('access-control-allow-origin', '*');
        response.end('reached');
      });
      await new Promise<void>((done) => server.listen(0, '127.0.0.2', done));
      const address = server.address();
      port = typeof address === 'object' && address ? address.port : 0;
    });

    afterAll(() => new Promise<void>((done) => server.close(() => done())));

    it('refuses a fetch to another host before it leaves the page', async () => {
      const outcome = await app.session().evaluate<{ fetched: string; violation: string | null }>(
        `const [url] = args;
         let violation = null;
         document.addEventListener('securitypolicyviolation', (e) => { violation = e.violatedDirective; });
         const fetched = await fetch(url).then((r) => r.text(), (e) => 'refused: ' + e.name);
         await new Promise((r) => setTimeout(r, 100));
         return { fetched, violation };`,
        `http://127.0.0.2:${port}/`,
      );
      expect(outcome.fetched).toBe('refused: TypeError');
      expect(outcome.violation).toBe('connect-src');
      expect(requests).toBe(0);
    });

    it('stays put when a script sends the page elsewhere', async () => {
      await app.session().execute('location.href = arguments[0]', `http://127.0.0.2:${port}/`);
      await new Promise((r) => setTimeout(r, 500));
      expect(await app.session().url()).toBe('flowkiln-app://app/index.html');
      expect(requests).toBe(0);
    });

    it('gives a frame inside the page no way to the host', async () => {
      const reach = await app.session().evaluate<unknown[]>(
        `const frame = document.createElement('iframe');
         frame.src = '/index.html';
         await new Promise((r) => { frame.onload = r; document.body.append(frame); });
         const inner = frame.contentWindow;
         const seen = [typeof inner.__FLOWKILN_BRIDGE__, typeof inner.webkit?.messageHandlers?.flowkiln,
                       typeof window.webkit?.messageHandlers?.flowkiln];
         frame.remove();
         return seen;`,
      );
      expect(reach).toEqual(['undefined', 'undefined', 'undefined']);
    });
  });
});
