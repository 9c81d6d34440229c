// A stand-in for the bridge object the native host injects, for DOM tests of
// what the page does inside the host. Commands and the file dialog answer
// through the test's handlers; a handler fails a call by returning a rejected
// promise whose value is the host's sentence, as the real bridge rejects.
import { BRIDGE_NAME, type BridgeMessage, type FileDialogOptions } from '../host/native-host';

export type CommandHandler = (args: Record<string, unknown>) => unknown;

export interface FakeBridgeSetup {
  commands?: Record<string, CommandHandler>;
  dialog?: (options: FileDialogOptions) => unknown;
  /** What the process was "started with"; undefined for no start links. */
  startLinks?: string[];
}

/** The fake host's profile folder: its draft file and the copies kept aside. */
export interface FakeDraftFiles {
  text: string | undefined;
  keptAside: string[];
}

export interface FakeBridge {
  readonly sent: BridgeMessage[];
  readonly draftFiles: FakeDraftFiles;
  /** The argument records of every invocation of one command, in order. */
  invocations(command: string): Record<string, unknown>[];
  /** Announces a host event to the page's sink, as listener 1. */
  raise(payload: unknown): void;
}

const globals = globalThis as Record<string, unknown>;

/** The draft commands as the host answers them, unless a test gives its own. */
function draftCommands(files: FakeDraftFiles): Record<string, CommandHandler> {
  return {
    read_draft: () => files.text ?? null,
    save_draft: (args) => {
      files.text = args.text as string;
      return null;
    },
    keep_draft_aside: () => {
      if (files.text !== undefined) files.keptAside.push(files.text);
      files.text = undefined;
      return { path: `/profile/draft-unreadable-${files.keptAside.length}.json` };
    },
  };
}

export function installFakeBridge(
  setup: FakeBridgeSetup = {},
  draftFiles: FakeDraftFiles = { text: undefined, keptAside: [] },
): FakeBridge {
  const sent: BridgeMessage[] = [];
  const commands = { ...draftCommands(draftFiles), ...setup.commands };
  let sink: ((id: number, payload: unknown) => void) | undefined;
  globals[BRIDGE_NAME] = {
    request: async (message: BridgeMessage) => {
      sent.push(message);
      switch (message.kind) {
        case 'listen':
          return 1;
        case 'start-deep-links':
          return setup.startLinks;
        case 'open-file-dialog':
          return setup.dialog?.(message.options);
        case 'invoke': {
          const handler = commands[message.command];
          if (!handler) return Promise.reject(`Unknown command ${message.command}.`);
          return handler(message.args);
        }
        default:
          return undefined;
      }
    },
    setEventSink: (next: typeof sink) => {
      sink = next;
    },
  };
  return {
    sent,
    draftFiles,
    invocations: (command) =>
      sent.flatMap((message) =>
        message.kind === 'invoke' && message.command === command ? [message.args] : [],
      ),
    raise: (payload) => sink?.(1, payload),
  };
}

export function removeFakeBridge(): void {
  delete globals[BRIDGE_NAME];
}
