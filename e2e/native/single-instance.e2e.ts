// One window per session: a second start hands its link to the running window
// and ends; when the running window cannot be reached, it runs on its own.
import { execFileSync, spawn } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { appBinary, distDir, NativeHarness, until } from '../support/native-app';
import type { Session } from '../support/webdriver';
import { topLevelWindows, MAIN_WINDOW_TITLE } from '../support/x11';

const TITLE = MAIN_WINDOW_TITLE;

interface Started {
  pid: number;
  exited: Promise<number | null>;
}

function start(args: string[], env: Record<string, string>): Started {
  const child = spawn(appBinary(), args, { env, stdio: 'ignore' });
  const exited = new Promise<number | null>((done) => child.once('exit', (code) => done(code)));
  return { pid: child.pid ?? -1, exited };
}

async function exitCodeWithin(started: Started, ms: number): Promise<number | null | 'running'> {
  const timer = new Promise<'running'>((done) => setTimeout(() => done('running'), ms));
  return Promise.race([started.exited, timer]);
}

function windowsTitled(display: string): number {
  return topLevelWindows(display).filter((w) => w.title === TITLE).length;
}

// Subscribes through the page's own deep-link function; what arrives lands in
// window.receivedLinks.
async function listenForLinks(session: Session): Promise<void> {
  await session.evaluate(
    `const [chunks] = args;
     window.receivedLinks = [];
     for (const chunk of chunks) {
       const module = await import(chunk);
       if (typeof module.onDeepLink !== 'function') continue;
       await module.onDeepLink((urls) => window.receivedLinks.push(urls));
       return;
     }
     throw new Error('No chunk exports onDeepLink');`,
    readdirSync(join(distDir(), 'assets')).map((name) => `/assets/${name}`),
  );
}

function receivedLinks(session: Session): Promise<string[][]> {
  return session.execute<string[][]>('return window.receivedLinks.splice(0)');
}

// The application's process: the driver's child started for the session.
function childrenOf(parent: number): number[] {
  try {
    return execFileSync('pgrep', ['-P', String(parent)], { encoding: 'utf8' })
      .split('\n')
      .filter(Boolean)
      .map(Number);
  } catch {
    return [];
  }
}

describe('a second start while the window runs', () => {
  const harness = new NativeHarness();
  let session: Session;
  let firstPid = -1;

  beforeAll(async () => {
    await harness.start();
    const before = new Set(childrenOf(harness.driverPid ?? -1));
    session = await harness.launch();
    [firstPid] = childrenOf(harness.driverPid ?? -1).filter((pid) => !before.has(pid));
    await listenForLinks(session);
  });

  afterAll(async () => {
    await session?.close();
    await harness.stop();
  });

  const handedLinks = [
    'stepwright://auth?code=abc',
    'stepwright://auth?code=0b3c%2F9e&state=%E2%9C%93',
  ];
  it.each(handedLinks)('hands %s to the running window and exits with status 0', async (link) => {
    const second = start([link], harness.environmentOf(session));
    expect(await exitCodeWithin(second, 10000)).toBe(0);
    const received = await until(
      async () => {
        const links = await receivedLinks(session);
        return links.length > 0 ? links : undefined;
      },
      'the link in the page',
      10000,
    );
    expect(received).toEqual([[link]]);
    expect(windowsTitled(harness.display)).toBe(1);
  });

  it.each([
    ['no argument', []],
    ['an https address', ['https://flowkiln.app/auth?code=1']],
    ['the link and a second argument', ['stepwright://auth?code=abc', 'extra']],
  ])('with %s only raises the running window and exits with status 0', async (_, args) => {
    const second = start(args, harness.environmentOf(session));
    expect(await exitCodeWithin(second, 10000)).toBe(0);
    // The page's answer shows that the window went on working; no link came.
    await new Promise((r) => setTimeout(r, 300));
    expect(await receivedLinks(session)).toEqual([]);
    expect(windowsTitled(harness.display)).toBe(1);
  });

  it.each([
    ['the running window does not answer', 'stopped'],
    ['there is no session bus', 'no bus'],
  ])('runs on its own when %s', async (_, situation) => {
    expect(firstPid).toBeGreaterThan(0);
    const env = { ...harness.environmentOf(session) };
    if (situation === 'no bus') env.DBUS_SESSION_BUS_ADDRESS = 'unix:path=/nonexistent/bus';
    if (situation === 'stopped') process.kill(firstPid, 'SIGSTOP');
    const second = start(['stepwright://auth?code=alone'], env);
    try {
      await until(
        () => (windowsTitled(harness.display) === 2 ? true : undefined),
        'a window of its own',
        30000,
      );
      expect(await exitCodeWithin(second, 0)).toBe('running');
    } finally {
      process.kill(second.pid, 'SIGTERM');
      await second.exited;
      if (situation === 'stopped') process.kill(firstPid, 'SIGCONT');
    }
    // The first window never heard of the link and still answers.
    expect(await receivedLinks(session)).toEqual([]);
    await until(() => (windowsTitled(harness.display) === 1 ? true : undefined), 'one window');
  });
});
