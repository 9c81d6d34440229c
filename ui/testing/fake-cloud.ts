// A stand-in for CloudClient in DOM unit tests: records what the page asks of
// the backend and announces auth events as the real client does.
import type { AuthChangeEvent, Session } from '@supabase/supabase-js';
import type { CloudClient } from '../cloud/client';

type Listener = (event: AuthChangeEvent, session: Session | null) => void;

export function fakeSession(id = 'user-1'): Session {
  return {
    access_token: 'access',
    refresh_token: 'refresh',
    expires_in: 3600,
    token_type: 'bearer',
    user: { id, email: `${id}@example.com` },
  } as Session;
}

export class FakeCloud {
  session: Session | null = null;
  readonly calls: string[] = [];
  readonly inserts: { table: string; row: unknown }[] = [];
  readonly listeners: Listener[] = [];
  getSessionError: Error | undefined;
  otpError: Error | undefined;
  passwordError: Error | undefined;
  redirects: (string | undefined)[] = [];
  /** Codes that `exchangeCodeForSession` accepts. */
  validCodes = new Set<string>();

  readonly auth = {
    getSession: async () => {
      this.calls.push('getSession');
      if (this.getSessionError) return { data: { session: null }, error: this.getSessionError };
      return { data: { session: this.session }, error: null };
    },
    onAuthStateChange: (listener: Listener) => {
      this.listeners.push(listener);
      return { data: { subscription: { unsubscribe: () => undefined } } };
    },
    signInWithOtp: async (credentials: {
      email: string;
      options?: { emailRedirectTo?: string };
    }) => {
      this.calls.push(`signInWithOtp ${credentials.email}`);
      this.redirects.push(credentials.options?.emailRedirectTo);
      return { data: {}, error: this.otpError ?? null };
    },
    signInWithPassword: async (credentials: { email: string; password: string }) => {
      this.calls.push(`signInWithPassword ${credentials.email}`);
      if (this.passwordError) return { data: {}, error: this.passwordError };
      this.signIn();
      return { data: { session: this.session }, error: null };
    },
    exchangeCodeForSession: async (code: string) => {
      this.calls.push(`exchangeCodeForSession ${code}`);
      if (!this.validCodes.has(code)) return { data: {}, error: new Error('Invalid code.') };
      this.signIn();
      return { data: { session: this.session }, error: null };
    },
    setSession: async () => {
      this.calls.push('setSession');
      return { data: {}, error: null };
    },
    signOut: async () => {
      this.calls.push('signOut');
      this.session = null;
      this.announce('SIGNED_OUT', null);
      return { error: null };
    },
  };

  from(table: string) {
    return {
      insert: async (row: unknown) => {
        this.inserts.push({ table, row });
        return { data: null, error: null };
      },
    };
  }

  signIn(session = fakeSession()): void {
    this.session = session;
    this.announce('SIGNED_IN', session);
  }

  announce(event: AuthChangeEvent, session: Session | null): void {
    for (const listener of this.listeners) listener(event, session);
  }

  eventNames(): string[] {
    return this.inserts
      .filter((insert) => insert.table === 'product_events')
      .map((insert) => (insert.row as { event_name: string }).event_name);
  }

  asClient(): CloudClient {
    return this as unknown as CloudClient;
  }
}

/** Lets pending promises and zero-delay timers run. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 5; i += 1) await new Promise((resolve) => setTimeout(resolve, 0));
}
