// Always loaded: tells whether the page runs inside the native host and loads
// the bridge functions on demand, so a plain browser never fetches them.
import { isNativeHost, type FileDialogOptions, type Unsubscribe } from './bridge';

export {
  BRIDGE_NAME,
  isNativeHost,
  type BridgeMessage,
  type FileDialogFilter,
  type FileDialogOptions,
  type HostBridge,
  type Unsubscribe,
} from './bridge';

export interface HostApi {
  saveUnsignedShortcut: typeof import('./commands').saveUnsignedShortcut;
  signAndStageShortcut: typeof import('./commands').signAndStageShortcut;
  saveProject: typeof import('./commands').saveProject;
  readProject: typeof import('./commands').readProject;
  readFileBytes: typeof import('./commands').readFileBytes;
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
