-- Signed builds staged for the iPhone: one row per object in the bucket shortcut-builds.
create table public.shortcut_builds (
  id uuid primary key,
  user_id uuid not null references auth.users (id) on delete cascade,
  project_id uuid references public.shortcut_projects (id) on delete set null,
  shortcut_name text not null,
  status text not null check (status in ('signed')),
  storage_path text not null unique,
  action_count integer not null check (action_count >= 0)
);

create index shortcut_builds_user_id_idx on public.shortcut_builds (user_id);

alter table public.shortcut_builds enable row level security;

revoke all on table public.shortcut_builds from anon, authenticated;
grant select, insert, update on table public.shortcut_builds to authenticated;

create policy "Users read their own builds"
on public.shortcut_builds for select to authenticated
using ((select auth.uid()) = user_id);

-- A build may point only at one of the user's own projects: the subquery sees
-- no other user's rows.
create policy "Users add their own builds"
on public.shortcut_builds for insert to authenticated
with check (
  (select auth.uid()) = user_id
  and (project_id is null
       or exists (select 1 from public.shortcut_projects p where p.id = project_id))
);

create policy "Users update their own builds"
on public.shortcut_builds for update to authenticated
using ((select auth.uid()) = user_id)
with check (
  (select auth.uid()) = user_id
  and (project_id is null
       or exists (select 1 from public.shortcut_projects p where p.id = project_id))
);
