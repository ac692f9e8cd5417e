// TnDMClientDataSet, its writing: the apply of the change log and the import
// of rows from a file (the checks and events of a post are hooks, in
// register_ganchos.h). Part of the class's body, included by register.h
// inside it: not a header of its own.
// Indented as the class body it stands in.
// clang-format off
 public:
  // Applies the change log in transaction 1 and answers the failing rows.
  int ApplyUpdates(int maxErrors = 0);

  // Observers: told after each post and each delete.
  Signal<TnDMClientDataSet&> Notify;

  bool Importacao() const { return FImportacao; }
  void SetImportacao(bool v) { FImportacao = v; }
  // Posts one row read from a file in import mode: a key that exists edits
  // that row, a new key inserts one; texts as the files carry them (dates
  // dd/mm/yyyy, decimals with a comma or a point). Answers "" when written,
  // else the refusal.
  QString ImportarRegistro(const QList<QPair<QString, QString>>& valores);
  // While a file imports row after row: the keys the table holds are read
  // once (a new key opens no statement) and the keys each link finds are
  // kept for the run. Every check still runs for every row.
  void SetImportacaoEmLote(bool v);
  bool ImportacaoEmLote() const { return FLote; }
  // Which run is on: a register's own caches of a run are told from the next's.
  quint64 LoteDaImportacao() const { return FLotes; }
  // While a file imports row after row: whether the table may hold `valor` in
  // the text column `coluna`, for a check that asks the table for a repeat.
  // The column's values are read once for the run and each row the register
  // applies adds its own, so that false is certain and true leaves the
  // question to the table. Outside a run, always true.
  bool PodeEstarNaTabela(const QString& coluna, const QString& valor);
// clang-format on
