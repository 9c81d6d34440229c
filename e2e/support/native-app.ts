// Runs the real application under Xvfb through WebKitWebDriver, with a
// temporary HOME and XDG directories for the whole run.
import { spawn, type ChildProcess } from 'node:child_process';
import {
  chmodSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll } from 'vitest';
import { createSession, driverReady, type Session } from './webdriver';

const repoRoot = resolve(import.meta.dirname, '../..');

export function appBinary(): string {
  const buildDir = process.env.STEPWRIGHT_BUILD_DIR ?? join(repoRoot, 'build/host');
  return join(resolve(repoRoot, buildDir), 'stepwright');
}

export function distDir(): string {
  return join(repoRoot, 'dist');
}

// What the application's shell looks for before it lets WebKit paint on the
// GPU: without a render node it has WebKit paint on the CPU.
export function machineHasGpu(): boolean {
  return (
    existsSync('/dev/dri') && readdirSync('/dev/dri').some((name) => name.startsWith('renderD'))
  );
}

// The environment that has WebKit paint on the CPU.
export const CPU_PAINTING = { WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1' };

// Polls until read gives a value.
export async function until<T>(
  read: () => T | undefined | Promise<T | undefined>,
  what: string,
  ms = 20000,
): Promise<T> {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await read();
    if (value !== undefined) return value;
    if (Date.now() > deadline) throw new Error(`Timed out waiting for ${what}.`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function waitFor(check: () => boolean | Promise<boolean>, what: string): Promise<void> {
  await until(async () => ((await check()) ? true : undefined), what);
}

function freePort(): Promise<number> {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      server.close(() => resolvePort(typeof address === 'object' && address ? address.port : 0));
    });
  });
}

function stop(child: ChildProcess | undefined): Promise<void> {
  if (!child || child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => {
    child.once('exit', () => done());
    child.kill('SIGTERM');
  });
}

// The first display number with neither a lock file nor a socket.
function freeDisplay(): number {
  for (let n = 90; n < 200; n++) {
    if (!existsSync(`/tmp/.X${n}-lock`) && !existsSync(`/tmp/.X11-unix/X${n}`)) return n;
  }
  throw new Error('No free X display number.');
}

export interface Profile {
  home: string;
  downloads: string;
  env: Record<string, string>;
}

/**
 * A wrapper script in `folder` for the driver to start instead of the
 * application; it records the application's exit status. `exitStatus` waits
 * for that status. The status is written aside and renamed, so that it is
 * never read half written.
 */
export function exitStatusWrapper(folder: string): {
  wrapper: string;
  exitStatus: (timeoutMs?: number) => Promise<string>;
} {
  const status = join(folder, 'status');
  const wrapper = join(folder, 'stepwright');
  const part = `${status}.part`;
  writeFileSync(
    wrapper,
    `#!/bin/sh\n${shellQuote(appBinary())} "$@"\necho $? > ${shellQuote(part)}\nmv ${shellQuote(part)} ${shellQuote(status)}\n`,
  );
  chmodSync(wrapper, 0o755);
  return {
    wrapper,
    exitStatus: (timeoutMs) =>
      until(
        () => (existsSync(status) ? readFileSync(status, 'utf8').trim() : undefined),
        'the application to exit',
        timeoutMs,
      ),
  };
}

export function temporaryProfile(): Profile {
  const home = mkdtempSync(join(tmpdir(), 'flowkiln-e2e-'));
  const downloads = join(home, 'Downloads');
  const runtime = join(home, 'runtime');
  for (const dir of [downloads, join(home, 'data'), join(home, 'cache'), join(home, 'config')]) {
    mkdirSync(dir, { recursive: true });
  }
  mkdirSync(runtime, { mode: 0o700 });
  return {
    home,
    downloads,
    env: {
      HOME: home,
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CACHE_HOME: join(home, 'cache'),
      XDG_CONFIG_HOME: join(home, 'config'),
      XDG_RUNTIME_DIR: runtime,
    },
  };
}

// A private session bus; its address once it listens.
async function startSessionBus(): Promise<{ bus: ChildProcess; address: string }> {
  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const address = await new Promise<string>((done, reject) => {
    let text = '';
    bus.stdout?.on('data', (chunk: Buffer) => {
      text += chunk.toString();
      if (text.includes('\n')) done(text.trim());
    });
    bus.once('exit', () => reject(new Error('dbus-daemon did not start.')));
  });
  return { bus, address };
}

function shellQuote(text: string): string {
  return `'${text.replaceAll("'", "'\\''")}'`;
}

// One display, one driver and one profile, shared by the sessions of a test file.
// Each application the driver starts gets a session bus of its own: the
// application is single-instance per bus, and applications a test runs side by
// side (or one still closing when the next starts) must not hand their links to
// each other.
export class NativeHarness {
  profile = temporaryProfile();
  private xvfb: ChildProcess | undefined;
  private bus: ChildProcess | undefined;
  private launchBuses: ChildProcess[] = [];
  private launchEnvironments = new Map<string, Record<string, string>>();
  private driver: ChildProcess | undefined;
  private base = '';
  display = process.env.DISPLAY ?? '';

  async start(): Promise<void> {
    if (!this.display) {
      const number = freeDisplay();
      this.display = `:${number}`;
      this.xvfb = spawn(
        'Xvfb',
        [this.display, '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
        {
          stdio: 'ignore',
        },
      );
      await waitFor(() => existsSync(`/tmp/.X11-unix/X${number}`), 'Xvfb');
    }
    // A session bus, as a desktop has, for the driver and for processes a test
    // starts itself: without one every process would autolaunch its own.
    const shared = await startSessionBus();
    this.bus = shared.bus;
    this.profile.env.DBUS_SESSION_BUS_ADDRESS = shared.address;
    const port = await freePort();
    this.base = `http://127.0.0.1:${port}`;
    this.driver = spawn('WebKitWebDriver', [`--port=${port}`], {
      stdio: 'ignore',
      env: {
        PATH: process.env.PATH ?? '/usr/bin:/bin',
        DISPLAY: this.display,
        STEPWRIGHT_AUTOMATION: '1',
        ...this.profile.env,
      },
    });
    await waitFor(() => driverReady(this.base), 'WebKitWebDriver');
  }

  // Starts the application with the given command-line arguments, on a session
  // bus of its own, and waits for its page to be ready.
  async launch(args: string[] = [], binary = appBinary()): Promise<Session> {
    const { bus, address } = await startSessionBus();
    this.launchBuses.push(bus);
    // The driver passes its own environment on; this wrapper puts the bus in it.
    const wrapper = join(this.profile.home, `stepwright-on-bus-${this.launchBuses.length}`);
    const command = `DBUS_SESSION_BUS_ADDRESS=${shellQuote(address)} exec ${shellQuote(binary)}`;
    writeFileSync(wrapper, `#!/bin/sh\n${command} "$@"\n`);
    chmodSync(wrapper, 0o755);
    const session = await createSession(this.base, wrapper, args);
    this.launchEnvironments.set(session.id, {
      PATH: process.env.PATH ?? '/usr/bin:/bin',
      DISPLAY: this.display,
      ...this.profile.env,
      DBUS_SESSION_BUS_ADDRESS: address,
    });
    await waitFor(
      async () => (await session.execute<string>('return document.readyState')) === 'complete',
      'the entry page',
    );
    return session;
  }

  // The application processes are the driver's children.
  get driverPid(): number | undefined {
    return this.driver?.pid;
  }

  // The environment the application of that session runs in (its display,
  // profile and session bus), for starting another process beside it.
  environmentOf(session: Session): Record<string, string> {
    const environment = this.launchEnvironments.get(session.id);
    if (!environment) throw new Error('The session was not started by this harness.');
    return environment;
  }

  async stop(): Promise<void> {
    await stop(this.driver);
    for (const bus of this.launchBuses) await stop(bus);
    await stop(this.bus);
    await stop(this.xvfb);
    rmSync(this.profile.home, { recursive: true, force: true });
  }
}

// For a describe block that drives one running application: starts the
// harness and the application before its tests and stops both after them.
export function useLaunchedApp(args: string[] = []): {
  harness: NativeHarness;
  session: () => Session;
} {
  const harness = new NativeHarness();
  let session: Session | undefined;
  beforeAll(async () => {
    await harness.start();
    session = await harness.launch(args);
  });
  afterAll(async () => {
    await session?.close();
    await harness.stop();
  });
  return {
    harness,
    session: () => {
      if (!session) throw new Error('The application is not running.');
      return session;
    },
  };
}
