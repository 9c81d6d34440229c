import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  BRIDGE_NAME,
  isNativeHost,
  loadHostApi,
  type BridgeMessage,
  type HostBridge,
} from './native-host';

// Counts how often the on-demand modules are evaluated.
const loads = vi.hoisted(() => ({ count: 0 }));
for (const path of ['./core', './dialog', './opener', './deep-link']) {
  vi.doMock(path, async (importOriginal) => {
    loads.count += 1;
    return importOriginal();
  });
}

// A stand-in for the injected object: answers from a table, records requests,
// and lets a test raise host events through the page's sink.
class FakeBridge implements HostBridge {
  readonly sent: BridgeMessage[] = [];
  sink: ((listenerId: number, payload: unknown) => void) | undefined;
  answer: (message: BridgeMessage) => Promise<unknown> = async () => undefined;
  private nextListener = 1;

  request(message: BridgeMessage): Promise<unknown> {
    this.sent.push(message);
    if (message.kind === 'listen') return Promise.resolve(this.nextListener++);
    return this.answer(message);
  }

  setEventSink(sink: (listenerId: number, payload: unknown) => void): void {
    this.sink = sink;
  }
}

const globals = globalThis as Record<string, unknown>;

describe('in a plain browser', () => {
  beforeEach(() => {
    delete globals[BRIDGE_NAME];
  });

  it.each([
    ['absent', undefined],
    ['null', null],
    ['a string', 'bridge'],
  ])('fails the native-host test when the bridge object is %s', (_, value) => {
    if (value !== undefined) globals[BRIDGE_NAME] = value;
    expect(isNativeHost()).toBe(false);
  });

  it('rejects loading and never evaluates the bridge modules', async () => {
    await expect(loadHostApi()).rejects.toThrow('The native host is not available.');
    expect(loads.count).toBe(0);
  });
});

describe('inside the native host', () => {
  let bridge: FakeBridge;

  beforeEach(() => {
    bridge = new FakeBridge();
    globals[BRIDGE_NAME] = bridge;
  });

  afterEach(() => {
    delete globals[BRIDGE_NAME];
  });

  it('passes the native-host test and loads the functions once', async () => {
    expect(isNativeHost()).toBe(true);
    const first = await loadHostApi();
    const second = await loadHostApi();
    expect(second).toBe(first);
    expect(loads.count).toBe(4);
  });

  it('sends one invocation with empty arguments by default and resolves with the value', async () => {
    bridge.answer = async () => ({ path: '/home/u/Downloads/A.unsigned.shortcut' });
    const api = await loadHostApi();
    await expect(api.invokeCommand('save_unsigned_shortcut')).resolves.toEqual({
      path: '/home/u/Downloads/A.unsigned.shortcut',
    });
    expect(bridge.sent).toEqual([{ kind: 'invoke', command: 'save_unsigned_shortcut', args: {} }]);
  });

  it.each([
    ['a sentence', 'Shortcut names must be between 1 and 100 characters.'],
    ['an object', { code: 7, detail: 'x' }],
  ])('rejects with the error value unchanged when it is %s', async (_, error) => {
    bridge.answer = () => Promise.reject(error);
    const api = await loadHostApi();
    const outcome = await api.invokeCommand('read_project', { path: 1 }).catch((e: unknown) => e);
    expect(outcome).toBe(error);
  });

  it('reads a file’s bytes from the host’s base64 text', async () => {
    bridge.answer = async () => 'AAEC/w==';
    const api = await loadHostApi();
    expect(Array.from(await api.readFileBytes('/p/a.shortcut'))).toEqual([0, 1, 2, 255]);
    expect(bridge.sent).toEqual([
      { kind: 'invoke', command: 'read_file_bytes', args: { path: '/p/a.shortcut' } },
    ]);
  });

  it.each([
    ['no start link', undefined],
    ['one start link', ['stepwright://auth?code=abc']],
  ])('answers the start deep links with %s', async (_, links) => {
    bridge.answer = async (message) => (message.kind === 'start-deep-links' ? links : 'wrong');
    const api = await loadHostApi();
    expect(await api.getStartDeepLinks()).toEqual(links);
  });

  it('resolves a cancelled dialog with no value and rejects a refused address', async () => {
    bridge.answer = async (message) => {
      if (message.kind === 'open-url')
        throw 'Only http, https, mailto and tel addresses can be opened.';
      return undefined;
    };
    const api = await loadHostApi();
    await expect(api.openFileDialog({ title: 'Open project' })).resolves.toBeUndefined();
    expect(bridge.sent[0]).toEqual({
      kind: 'open-file-dialog',
      options: { title: 'Open project' },
    });
    await expect(api.openExternalUrl('file:///etc/passwd')).rejects.toBe(
      'Only http, https, mailto and tel addresses can be opened.',
    );
  });

  it('delivers host events to their own handler until it unsubscribes, then tells the host once', async () => {
    const api = await loadHostApi();
    const links: string[][] = [];
    const other: unknown[] = [];
    const stopLinks = await api.onDeepLink((urls) => links.push(urls));
    await api.listenHostEvent('elsewhere', (payload) => other.push(payload));
    const [linkListen, otherListen] = bridge.sent;
    expect(linkListen).toEqual({ kind: 'listen', event: 'new-deep-link' });
    expect(otherListen).toEqual({ kind: 'listen', event: 'elsewhere' });

    bridge.sink?.(1, ['stepwright://auth?code=1']);
    bridge.sink?.(2, 'ping');
    stopLinks();
    stopLinks();
    bridge.sink?.(1, ['stepwright://auth?code=2']);

    expect(links).toEqual([['stepwright://auth?code=1']]);
    expect(other).toEqual(['ping']);
    expect(bridge.sent.filter((m) => m.kind === 'unlisten')).toEqual([
      { kind: 'unlisten', event: 'new-deep-link', id: 1 },
    ]);
  });
});
