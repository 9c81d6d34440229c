-- Anonymous usage events, tied to an installation and never to an account.
create table public.product_events (
  id uuid primary key default gen_random_uuid(),
  installation_id uuid not null,
  event_name text not null,
  app_version text not null,
  metadata jsonb not null default '{}'::jsonb check (jsonb_typeof(metadata) = 'object'),
  created_at timestamptz not null default now()
);

alter table public.product_events enable row level security;

-- Recording starts before any sign-in, so signed-out clients insert too; no
-- client reads, changes or removes events.
revoke all on table public.product_events from anon, authenticated;
grant insert (installation_id, event_name, app_version, metadata)
on table public.product_events to anon, authenticated;

create policy "Anyone records events"
on public.product_events for insert to anon, authenticated
with check (true);
