#include <platform/consulta_personalizada.h>

#include <platform/db.h>
#include <platform/error.h>
#include <platform/register.h>
#include <platform/registry.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace platform {

namespace {

bool NomeValido(const QString& nome) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
  return re.match(nome).hasMatch();
}

QString Nome(const QString& nome) {
  if (!NomeValido(nome)) throw Error(QStringLiteral("Nome inválido na consulta: \"%1\".").arg(nome));
  return nome.toUpper();
}

// The join of a register to one already in the statement; empty when no link reaches one.
QString Juncao(const TnDMConsulta& d, const TJoinList& joins, const QSet<const TnDMConsulta*>& presentes) {
  for (const TJoinTable& j : joins) {
    if (!j.primeiro || !j.segundo || j.camposPrimeiro.size() != j.camposSegundo.size()) continue;
    const TnDMConsulta* outro = j.primeiro == &d ? j.segundo : (j.segundo == &d ? j.primeiro : nullptr);
    if (!outro || !presentes.contains(outro)) continue;
    const QStringList& meus = j.primeiro == &d ? j.camposPrimeiro : j.camposSegundo;
    const QStringList& deles = j.primeiro == &d ? j.camposSegundo : j.camposPrimeiro;
    QStringList condicoes;
    for (int k = 0; k < meus.size(); ++k)
      condicoes << QStringLiteral("%1.%2 = %3.%4").arg(d.alias, Nome(meus[k]), outro->alias, Nome(deles[k]));
    if (condicoes.isEmpty()) continue;
    return QStringLiteral(" left join %1 %2 on ").arg(d.tabela, d.alias) + condicoes.join(QStringLiteral(" and "));
  }
  return {};
}

QHash<int, FabricaConsulta>& Runners() {
  static QHash<int, FabricaConsulta> r;
  return r;
}

}  // namespace

TnDMConsulta& TnConsultaPersonalizada::AddDM(const QString& classe, const QString& tipo, const QStringList& campos,
                                             const QString& tabela) {
  QString t = tabela;
  if (t.isEmpty()) {
    DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
    t = dm->Definicao().tabela;
  }
  FDMs.push_back({classe, tipo, Nome(t), QStringLiteral("T%1").arg(FDMs.size() + 1), campos});
  return FDMs.back();
}

const TnDMConsulta* TnConsultaPersonalizada::FindDM(const QString& classe, const QString& tipo) const {
  for (const TnDMConsulta& d : FDMs)
    if (d.classe.compare(classe, Qt::CaseInsensitive) == 0 && d.tipo == tipo) return &d;
  return nullptr;
}

void TnConsultaPersonalizada::AddFiltro(const TnDMConsulta& dm, const QString& campo, const QString& operador,
                                        const QVariant& valor) {
  static const QStringList operadores{"=", "<>", "<", "<=", ">", ">="};
  if (!operadores.contains(operador))
    throw Error(QStringLiteral("Operador inválido na consulta: \"%1\".").arg(operador));
  FFiltros.push_back({&dm, Nome(campo), operador, valor});
}

TJoinList TnConstrutorConsultaPersonalizada::MontarJoins() {
  TJoinList joins;
  QStringList tipos;
  for (const TnDMConsulta& d : FConsulta.DMs())
    if (!tipos.contains(d.tipo)) tipos << d.tipo;
  for (const QString& t : tipos) OnIncluirJoinLigacao(joins, t);
  return joins;
}

QString TnConstrutorConsultaPersonalizada::MontarSQL(QVariantList& binds) {
  const auto& dms = FConsulta.DMs();
  if (dms.empty()) throw Error(QStringLiteral("A consulta não tem cadastros."));
  const TJoinList joins = MontarJoins();
  QStringList colunas;
  QSet<QString> nomes;
  for (const TnDMConsulta& d : dms)
    for (const QString& c : d.campos) {
      const QString campo = Nome(c);
      const QString nome = nomes.contains(campo) ? d.alias + u'_' + campo : campo;
      nomes.insert(nome);
      colunas << QStringLiteral("%1.%2 AS %3").arg(d.alias, campo, nome);
    }
  if (colunas.isEmpty()) throw Error(QStringLiteral("A consulta não tem campos."));
  QString sql = QStringLiteral("select ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" from ") +
                dms.front().tabela + u' ' + dms.front().alias;
  QSet<const TnDMConsulta*> presentes{&dms.front()};
  std::vector<const TnDMConsulta*> faltam;
  for (size_t i = 1; i < dms.size(); ++i) faltam.push_back(&dms[i]);
  // A register may link only to one chosen after it: passes until none is added.
  while (!faltam.empty()) {
    bool algum = false;
    for (auto it = faltam.begin(); it != faltam.end();) {
      const QString join = Juncao(**it, joins, presentes);
      if (join.isEmpty()) {
        ++it;
        continue;
      }
      sql += join;
      presentes.insert(*it);
      it = faltam.erase(it);
      algum = true;
    }
    if (!algum) {
      const TnDMConsulta* d = faltam.front();
      throw Error(QStringLiteral("O cadastro \"%1\" não tem ligação com os demais cadastros da consulta.")
                      .arg(d->caption.isEmpty() ? CaptionDaClasse(d->classe) : d->caption));
    }
  }
  QStringList onde;
  for (const FiltroConsulta& f : FConsulta.Filtros()) {
    onde << QStringLiteral("%1.%2 %3 ?").arg(f.dm->alias, f.campo, f.operador);
    binds << f.valor;
  }
  if (!onde.isEmpty()) sql += QStringLiteral(" where ") + onde.join(QStringLiteral(" and "));
  return sql;
}

void TnConstrutorConsultaPersonalizada::Executar(Dataset& destino, int limite) {
  QVariantList binds;
  QString sql = MontarSQL(binds);
  if (limite > 0) sql = QStringLiteral("select first %1 * from (%2) Q").arg(limite).arg(sql);
  std::unique_ptr<Dataset> ds = Nutildb::ExecutarSQL(sql, binds);
  QList<FieldDef> defs;
  for (int i = 0; i < ds->fieldCount(); ++i) {
    FieldDef d = ds->field(i).def();
    d.inTable = false;
    defs << d;
  }
  destino.close();
  destino.setFieldDefs(defs);
  destino.createDataSet();
  for (ds->first(); !ds->eof(); ds->next()) {
    destino.append();
    for (int i = 0; i < ds->fieldCount(); ++i) destino.field(i).setValue(ds->field(i).value());
    destino.post();
  }
  Nutildb::DestruirSQL(ds);
  if (!destino.isEmpty()) destino.first();
}

void TnDPConfiguradorConsultaPersonalizada::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  AntesConfigurar(nullptr);
  DepoisConfigurar(nullptr);
}

void TnDPConfiguradorConsultaPersonalizada::AddTabela(const QString& classe, const QString& grupo, const QString& tipo,
                                                      const QString& quarto, const QString& caption,
                                                      const QString& tabela, const QStringList& campos) {
  FTabelas.push_back({classe, grupo, tipo, quarto, caption, tabela, campos});
}

std::unique_ptr<TnConstrutorConsultaPersonalizada> TnDPConfiguradorConsultaPersonalizada::CriarConstrutor(
    TnConsultaPersonalizada& consulta) {
  if (FConstrutor) return FConstrutor(consulta, &npqPowerParam);
  return std::make_unique<TnConstrutorConsultaPersonalizada>(consulta, &npqPowerParam);
}

void TnDPConfiguradorConsultaPersonalizada::SalvarConsulta(int, const QString&, TnConsultaPersonalizada&) {
  throw Error(QStringLiteral("Este módulo não guarda consultas personalizadas."));
}

TnDPConsultaPersonalizada::TnDPConsultaPersonalizada() {
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
}

void TnDPConsultaPersonalizada::CreateContructor() {
  FConstrutor = std::make_unique<TnConstrutorConsultaPersonalizada>(FConsulta, &npqPowerParam);
}

void TnDPConsultaPersonalizada::Executar() {
  TnDMPowerParamGrid::Executar();
  if (!FConstrutor) CreateContructor();
  FConstrutor->Executar(nClientDataSet);
}

void SetActionPowerInfo(int tipoAction, FabricaConsulta criar) { Runners().insert(tipoAction, std::move(criar)); }
void RemoverActionPowerInfo(int tipoAction) { Runners().remove(tipoAction); }
std::unique_ptr<TnDPConsultaPersonalizada> CriarConsultaDaAction(int tipoAction) {
  const auto it = Runners().constFind(tipoAction);
  return it == Runners().cend() || !*it ? nullptr : (*it)();
}

}  // namespace platform
