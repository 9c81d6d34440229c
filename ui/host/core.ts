// Commands and host events: the core of the bridge.
import { hostBridge, type HostBridge, type Unsubscribe } from './bridge';

// Resolves with the command's success value; rejects with its error value unchanged.
export function invokeCommand(name: string, args: Record<string, unknown> = {}): Promise<unknown> {
  return hostBridge().request({ kind: 'invoke', command: name, args });
}

type Handler = (payload: unknown) => void;

const handlers = new Map<number, Handler>();
let sinkOwner: HostBridge | undefined;

function deliver(listenerId: number, payload: unknown): void {
  handlers.get(listenerId)?.(payload);
}

// Subscribes to a named host event. The unsubscribe function stops local
// delivery at once and tells the host to forget the subscription.
export async function listenHostEvent(event: string, handler: Handler): Promise<Unsubscribe> {
  const bridge = hostBridge();
  if (sinkOwner !== bridge) {
    bridge.setEventSink(deliver);
    sinkOwner = bridge;
  }
  const id = (await bridge.request({ kind: 'listen', event })) as number;
  handlers.set(id, handler);
  return () => {
    if (!handlers.delete(id)) return;
    bridge.request({ kind: 'unlisten', event, id }).catch(() => undefined);
  };
}
