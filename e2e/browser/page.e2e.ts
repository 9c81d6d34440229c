// The built page in a plain browser: it must start without the native host and
// never load the host's bridge modules.
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { APP_VERSION } from '../../ui/identity';
import { launchChromium, type ChromiumSession } from './chromium';
import { serveDist, type DistServer } from './serve-dist';

let server: DistServer;
let chromium: ChromiumSession;

beforeAll(async () => {
  server = await serveDist();
  chromium = await launchChromium();
});

afterAll(async () => {
  await chromium?.close();
  await server?.close();
});

describe('the entry page outside the host', () => {
  test('shows the product with its title, language and manifest, loading only the page itself', async () => {
    const page = await chromium.browser.newPage();
    const scripts: string[] = [];
    const errors: string[] = [];
    page.on('request', (request) => {
      if (request.resourceType() === 'script') scripts.push(new URL(request.url()).pathname);
    });
    page.on('pageerror', (error) => errors.push(error.message));

    await page.goto(`${server.origin}/auth/callback`);
    // The footer with the version comes with the application's first render;
    // the entry page's own loading screen already names the product.
    await expect.poll(() => page.locator('#app').innerText()).toContain(APP_VERSION);
    expect(await page.locator('#app').innerText()).toContain('Flowkiln');

    expect(await page.title()).toBe('Stepwright');
    expect(await page.getAttribute('html', 'lang')).toBe('en');
    expect(await page.getAttribute('meta[name="theme-color"]', 'content')).toBe('#10201b');
    expect(errors).toEqual([]);
    // The entry and the application it loads once the loading screen is out;
    // the bridge modules are for the native host.
    expect(scripts.map((path) => /^\/assets\/([a-z]+)-/.exec(path)?.[1])).toEqual([
      'index',
      'page',
    ]);

    const manifest = await (await fetch(`${server.origin}/manifest.webmanifest`)).json();
    expect(manifest).toEqual({
      name: 'Stepwright',
      short_name: 'Shortcuts',
      description: 'Create useful Windows shortcuts without digging through settings.',
      start_url: '/',
      display: 'standalone',
      background_color: '#f4f1e9',
      theme_color: '#10201b',
    });
    await page.close();
  });
});
