// The bridge object the host injects, and the test for it. Both the always
// loaded module and the on-demand ones use it, so neither imports the other.

// The name under which the host defines its bridge object before any page script runs.
export const BRIDGE_NAME = '__FLOWKILN_BRIDGE__';

// One request of the page to the host; the host answers each with a value or an error value.
export type BridgeMessage =
  | { kind: 'invoke'; command: string; args: Record<string, unknown> }
  | { kind: 'open-file-dialog'; options: FileDialogOptions }
  | { kind: 'open-url'; url: string }
  | { kind: 'start-deep-links' }
  | { kind: 'listen'; event: string }
  | { kind: 'unlisten'; event: string; id: number };

// The injected object: requests resolve with the host's value (undefined for no
// value) and reject with its error value unchanged; host events reach the one sink.
export interface HostBridge {
  request(message: BridgeMessage): Promise<unknown>;
  setEventSink(sink: (listenerId: number, payload: unknown) => void): void;
}

export interface FileDialogFilter {
  name: string;
  extensions: string[];
}

export interface FileDialogOptions {
  multiple?: boolean;
  directory?: boolean;
  title?: string;
  filters?: FileDialogFilter[];
}

export type Unsubscribe = () => void;

function bridgeValue(): unknown {
  return (globalThis as Record<string, unknown>)[BRIDGE_NAME];
}

// The native-host test.
export function isNativeHost(): boolean {
  const bridge = bridgeValue();
  return typeof bridge === 'object' && bridge !== null;
}

// For the on-demand modules, which load only after the test has passed.
export function hostBridge(): HostBridge {
  if (!isNativeHost()) throw new Error('The native host is not available.');
  return bridgeValue() as HostBridge;
}
