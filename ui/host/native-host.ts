// Always loaded: tells whether the page runs inside the native host and loads
// the bridge functions on demand, so a plain browser never fetches them.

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

export interface HostApi {
  saveUnsignedShortcut: typeof import('./commands').saveUnsignedShortcut;
  signAndStageShortcut: typeof import('./commands').signAndStageShortcut;
  saveProject: typeof import('./commands').saveProject;
  readProject: typeof import('./commands').readProject;
  saveDraft: typeof import('./commands').saveDraft;
  readDraft: typeof import('./commands').readDraft;
  keepDraftAside: typeof import('./commands').keepDraftAside;
  invokeCommand(name: string, args?: Record<string, unknown>): Promise<unknown>;
  openFileDialog(options?: FileDialogOptions): Promise<string | string[] | undefined>;
  openExternalUrl(url: string): Promise<void>;
  getStartDeepLinks(): Promise<string[] | undefined>;
  onDeepLink(handler: (urls: string[]) => void): Promise<Unsubscribe>;
  listenHostEvent(event: string, handler: (payload: unknown) => void): Promise<Unsubscribe>;
}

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

let loading: Promise<HostApi> | undefined;

// Loads the bridge functions once, each module as its own chunk.
export function loadHostApi(): Promise<HostApi> {
  if (!isNativeHost()) return Promise.reject(new Error('The native host is not available.'));
  loading ??= Promise.all([
    import('./core'),
    import('./dialog'),
    import('./opener'),
    import('./deep-link'),
    import('./commands'),
  ]).then(([core, dialog, opener, deepLink, commands]) => ({
    ...commands,
    invokeCommand: core.invokeCommand,
    listenHostEvent: core.listenHostEvent,
    openFileDialog: dialog.openFileDialog,
    openExternalUrl: opener.openExternalUrl,
    getStartDeepLinks: deepLink.getStartDeepLinks,
    onDeepLink: deepLink.onDeepLink,
  }));
  return loading;
}
