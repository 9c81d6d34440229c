// A stand-in for CloudClient in DOM unit tests: records what the page asks of
// the backend and announces auth events as the real client does. Tables and
// the bucket answer only the call chains the page uses.
import type { AuthChangeEvent, Session } from '@supabase/supabase-js';
import type { CloudClient } from '../cloud/client';
import type { BuildRow } from '../cloud/builds';

type Listener = (event: AuthChangeEvent, session: Session | null) => void;

interface Answer {
  data: unknown;
  error: unknown;
}

/** What a table call narrowed itself to. */
interface Narrowed {
  id: string | undefined;
  range: [number, number] | undefined;
}

/** A table call; `eq`, `select`, `single`, `order` and `range` only narrow it, and awaiting runs it. */
class FakeQuery implements PromiseLike<Answer> {
  private id: string | undefined;
  private window: [number, number] | undefined;

  constructor(private readonly run: (id: string | undefined, narrowed: Narrowed) => Answer) {}

  eq(_column: string, value: string): this {
    this.id = value;
    return this;
  }

  select(): this {
    return this;
  }

  single(): this {
    return this;
  }

  order(): this {
    return this;
  }

  returns(): this {
    return this;
  }

  range(from: number, to: number): this {
    this.window = [from, to];
    return this;
  }

  then<A = Answer, B = never>(
    onFulfilled?: ((value: Answer) => A | PromiseLike<A>) | null,
    onRejected?: ((reason: unknown) => B | PromiseLike<B>) | null,
  ): PromiseLike<A | B> {
    return Promise.resolve()
      .then(() => this.run(this.id, { id: this.id, range: this.window }))
      .then(onFulfilled, onRejected);
  }
}

/** The backend's answer when `single` finds no row. */
export const NO_ROW_ERROR = {
  code: 'PGRST116',
  message: 'JSON object requested, multiple (or no) rows returned',
};

export const FAKE_STORAGE_URL = 'https://cloud.test/storage/v1';

export interface StoredObject {
  bucket: string;
  bytes: Uint8Array;
  options: unknown;
}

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
  /** Rows of `shortcut_projects` by id. */
  readonly projects = new Map<string, { name: string; updated_at: string }>();
  readonly updates: { id: string | undefined; row: unknown }[] = [];
  /** Objects in storage by path. */
  readonly objects = new Map<string, StoredObject>();
  readonly removed: string[] = [];
  projectWriteError: unknown;
  uploadError: unknown;
  buildInsertError: unknown;
  listError: unknown;
  signError: unknown;
  removeError: unknown;
  buildDeleteError: unknown;
  /** Rows of `shortcut_builds` as stored, with the time the backend gives them. */
  readonly builds: BuildRow[] = [];
  /** Paths of signed links asked for, with their options. */
  readonly signed: { path: string; expiresIn: number; options: unknown }[] = [];
  private writes = 0;

  readonly auth = {
    getUser: async () => {
      this.calls.push('getUser');
      return { data: { user: this.session?.user ?? null }, error: null };
    },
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
      insert: (row: unknown) => {
        this.inserts.push({ table, row });
        return new FakeQuery(() => this.inserted(table, row));
      },
      update: (row: { name: string }) =>
        new FakeQuery((id) => {
          this.updates.push({ id, row });
          if (this.projectWriteError) return { data: null, error: this.projectWriteError };
          const stored = id === undefined ? undefined : this.projects.get(id);
          if (!stored) return { data: null, error: NO_ROW_ERROR };
          Object.assign(stored, { name: row.name, updated_at: this.nextTime() });
          return { data: { id, updated_at: stored.updated_at }, error: null };
        }),
      delete: () =>
        new FakeQuery((id) => {
          this.calls.push(`delete ${table} ${id}`);
          if (this.buildDeleteError) return { data: null, error: this.buildDeleteError };
          const at = this.builds.findIndex((row) => row.id === id);
          if (at >= 0) this.builds.splice(at, 1);
          return { data: null, error: null };
        }),
      select: () =>
        new FakeQuery((id, { range }) => {
          if (table === 'shortcut_builds') return this.listed(range);
          const stored = id === undefined ? undefined : this.projects.get(id);
          if (!stored) return { data: null, error: NO_ROW_ERROR };
          return { data: { id, ...stored }, error: null };
        }),
    };
  }

  readonly storage = {
    from: (bucket: string) => ({
      upload: async (urlPath: string, bytes: Uint8Array, options: unknown) => {
        // The client sends the path in the request URL, which the backend decodes.
        const path = urlPath.split('/').map(decodeURIComponent).join('/');
        this.calls.push(`upload ${path}`);
        if (this.uploadError) return { data: null, error: this.uploadError };
        this.objects.set(path, { bucket, bytes, options });
        return { data: { path }, error: null };
      },
      createSignedUrl: async (urlPath: string, expiresIn: number, options: unknown) => {
        const path = urlPath.split('/').map(decodeURIComponent).join('/');
        this.calls.push(`createSignedUrl ${path}`);
        if (this.signError) return { data: null, error: this.signError };
        this.signed.push({ path, expiresIn, options });
        const token = `token-${this.signed.length}`;
        return {
          data: {
            signedUrl: `${FAKE_STORAGE_URL}/object/sign/${bucket}/${urlPath}?token=${token}`,
          },
          error: null,
        };
      },
      remove: async (paths: string[]) => {
        this.calls.push(`remove ${paths.join(' ')}`);
        if (this.removeError) return { data: null, error: this.removeError };
        for (const path of paths) {
          this.objects.delete(path);
          this.removed.push(path);
        }
        return { data: [], error: null };
      },
    }),
  };

  private inserted(table: string, row: unknown): Answer {
    if (table === 'shortcut_builds' && this.buildInsertError) {
      return { data: null, error: this.buildInsertError };
    }
    if (table === 'shortcut_builds') {
      this.addBuild(row as Omit<BuildRow, 'created_at'>);
      return { data: null, error: null };
    }
    if (table !== 'shortcut_projects') return { data: null, error: null };
    if (this.projectWriteError) return { data: null, error: this.projectWriteError };
    const id = `project-${this.projects.size + 1}`;
    const stored = { name: (row as { name: string }).name, updated_at: this.nextTime() };
    this.projects.set(id, stored);
    return { data: { id, updated_at: stored.updated_at }, error: null };
  }

  /** Each write a minute after the last, from 9:05 in the morning, local time. */
  private nextTime(): string {
    this.writes += 1;
    return new Date(2026, 0, 5, 9, 4 + this.writes).toISOString();
  }

  /** A stored build row, staged a minute after the one before, from 14:05 on 17 Dec 2026. */
  addBuild(row: Partial<BuildRow> & { id: string; shortcut_name: string }): BuildRow {
    const stored: BuildRow = {
      storage_path: `user-1/${row.id}/${row.shortcut_name}.signed.shortcut`,
      action_count: 3,
      size_bytes: null,
      created_at: new Date(2026, 11, 17, 14, 5 + this.builds.length).toISOString(),
      ...row,
    };
    this.builds.push(stored);
    return stored;
  }

  /** The list's answer: newest first, the window asked for. */
  private listed(range: [number, number] | undefined): Answer {
    this.calls.push(`list ${range?.join('-')}`);
    if (this.listError) return { data: null, error: this.listError };
    const sorted = [...this.builds].sort((a, b) => b.created_at.localeCompare(a.created_at));
    const [from, to] = range ?? [0, sorted.length];
    return { data: sorted.slice(from, to + 1), error: null };
  }

  /** Rows inserted into one table. */
  rows(table: string): unknown[] {
    return this.inserts.filter((insert) => insert.table === table).map((insert) => insert.row);
  }

  signIn(session = fakeSession()): void {
    this.session = session;
    this.announce('SIGNED_IN', session);
  }

  announce(event: AuthChangeEvent, session: Session | null): void {
    for (const listener of this.listeners) listener(event, session);
  }

  eventNames(): string[] {
    return this.events().map((event) => event.event_name);
  }

  events(): { event_name: string; metadata: unknown }[] {
    return this.rows('product_events') as { event_name: string; metadata: unknown }[];
  }

  asClient(): CloudClient {
    return this as unknown as CloudClient;
  }
}

/** Lets pending promises and zero-delay timers run. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 5; i += 1) await new Promise((resolve) => setTimeout(resolve, 0));
}
