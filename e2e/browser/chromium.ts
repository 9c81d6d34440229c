// Debian's Chromium, started the way this machine needs it: headless, without
// a sandbox, and with no background traffic to a network that is not there.
import { chromium, type Browser } from 'playwright-core';

export interface ChromiumSession {
  browser: Browser;
  close(): Promise<void>;
}

export async function launchChromium(): Promise<ChromiumSession> {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  return {
    browser,
    async close() {
      await browser.close();
    },
  };
}
