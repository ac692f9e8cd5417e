// The templates of the registers' list prints: the register's table regrouped
// by its first column, a heading and a subtotal per group, the report's total
// at the foot, painted by the generic tabular layout.
#include "ZuliRelatoriosCadastro.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/reports.h>
#include <platform/titulos_relatorios.h>

#include <QMap>
#include <QSqlQuery>
#include <algorithm>
#include <optional>
#include <utility>

using namespace platform;

namespace zuli::relatorios {

namespace {

// A sum column's cell as the table prints it ("1.234,56"), or nothing.
Decimal Valor(const QString& texto) {
  QString t = texto.trimmed();
  t.remove(QLatin1Char('.'));
  const std::optional<Decimal> d = t.isEmpty() ? std::nullopt : Decimal::tryParseBr(t);
  return d ? *d : Decimal();
}

QString NomeDoGrupo(const RelatorioCadastro& r, const QString& codigo) {
  if (!r.nomeGrupo || codigo.trimmed().isEmpty()) return {};
  QSqlQuery q = nDMConexao().ExecuteQuery(QString::fromLatin1(r.nomeGrupo), {codigo.trimmed().toLongLong()});
  return q.next() ? q.value(0).toString().trimmed() : QString();
}

}  // namespace

ReportRequest Agrupar(const RelatorioCadastro& r, const ReportRequest& pedido) {
  ReportRequest saida = pedido;
  if (pedido.tables.isEmpty()) return saida;
  const ReportTable& entrada = pedido.tables.front();
  QList<bool> somar;
  for (const Coluna& c : r.colunas)
    if (c.campo) somar << c.somar;
  if (entrada.columns.size() != somar.size()) return saida;
  int filtro = -1;
  for (int i = 0; r.soComValor && i < somar.size(); ++i)
    if (QLatin1String(r.colunas[i].campo) == QLatin1String(r.soComValor)) filtro = i;
  const int inicio = r.grupo ? 1 : 0;  // the grouped column heads its group instead

  ReportTable t;
  t.title = QString::fromUtf8(r.titulo);
  t.header = entrada.header;
  t.columns = entrada.columns.mid(inicio);
  QList<Decimal> geral(t.columns.size());
  const auto linhaDeSoma = [&](const QString& rotulo, const QList<Decimal>& somas) {
    QStringList l;
    for (int c = 0; c < t.columns.size(); ++c)
      l << (somar.value(c + inicio) ? FormatarDecimal(somas.at(c)) : c == 0 ? rotulo : QString());
    return l;
  };

  // Each group keeps the table's order of its rows.
  QStringList ordem;
  QMap<QString, QList<QStringList>> grupos;
  for (QStringList linha : entrada.rows) {
    for (QString& celula : linha) celula = celula.trimmed();  // fixed-width texts come padded
    // A number of zeros stands for none.
    if (filtro >= 0 && linha.value(filtro).count(u'0') == linha.value(filtro).size()) continue;
    const QString chave = r.grupo ? linha.value(0) : QString();
    if (!grupos.contains(chave)) ordem << chave;
    grupos[chave] << linha.mid(inicio);
  }
  // Groups by their code, numbers as numbers.
  std::stable_sort(ordem.begin(), ordem.end(), [](const QString& a, const QString& b) {
    bool na = false, nb = false;
    const qlonglong x = a.toLongLong(&na), y = b.toLongLong(&nb);
    return na && nb ? x < y : a < b;
  });
  for (const QString& chave : ordem) {
    QList<Decimal> somas(t.columns.size());
    if (r.grupo) {
      const QString nome = NomeDoGrupo(r, chave);
      QString cabeca = QStringLiteral("%1: %2").arg(QString::fromUtf8(r.rotuloGrupo), chave.trimmed());
      if (!nome.isEmpty()) cabeca += QStringLiteral(" - ") + nome;
      t.spanRows << static_cast<int>(t.rows.size());
      t.rows << QStringList{cabeca};
    }
    for (const QStringList& linha : grupos.value(chave)) {
      t.rows << linha;
      for (int c = 0; c < t.columns.size(); ++c)
        if (somar.value(c + inicio)) somas[c] = somas[c] + Valor(linha.value(c));
    }
    for (int c = 0; c < t.columns.size(); ++c) geral[c] = geral[c] + somas[c];
    if (r.grupo && somar.contains(true)) t.rows << linhaDeSoma(QStringLiteral("Total %1").arg(chave.trimmed()), somas);
  }
  if (somar.contains(true)) t.totals = linhaDeSoma(QStringLiteral("Total Geral"), geral);
  saida.tables = {t};
  return saida;
}

namespace {

// The titles of the other reports the finance registers offer beside these.
const std::pair<const char*, const char*> OutrosTitulos[] = {
    {"ZuliRRImpressaoNotaFiscal", "Impressão da Nota Fiscal"},
    {"ZuliRRCreditoCliente", "Créditos por Cliente"},
    {"ZuliRRCreditoImposto", "Créditos por Imposto"},
    {"ZuliRRDebitoCliente", "Débitos por Cliente"},
    {"ZuliRRDebitoImposto", "Débitos por Imposto"},
    {"ZuliRRServicoFixoReajustado", "Serviços Fixos Reajustados"},
    {"ZuliRRServicoFixoReajustar", "Serviços Fixos a Reajustar"},
    {"ZuliRRServicoFixoRelacao", "Relação de Serviços Fixos"},
    {"ZuliRRCliente", "Clientes"},
    {"ZuliRRClienteAniversariante", "Clientes Aniversariantes"},
    {"ZuliRRContaRecebida", "Recebimentos"},
};

struct Modelos {
  Modelos() {
    for (const RelatorioCadastro& r : Relatorios) {
      ReportService::registerTemplate(QLatin1String(r.nome), [&r](const ReportRequest& p, QPagedPaintDevice& d) {
        RenderTabularReport(Agrupar(r, p), d);
      });
      RegistrarTituloRelatorio(QLatin1String(r.nome), QString::fromUtf8(r.titulo));
    }
    for (const auto& [nome, titulo] : OutrosTitulos)
      RegistrarTituloRelatorio(QLatin1String(nome), QString::fromUtf8(titulo));
  }
  ~Modelos() {
    for (const RelatorioCadastro& r : Relatorios) {
      ReportService::unregisterTemplate(QLatin1String(r.nome));
      RemoverTituloRelatorio(QLatin1String(r.nome));
    }
    for (const auto& t : OutrosTitulos) RemoverTituloRelatorio(QLatin1String(t.first));
  }
};
const Modelos modelos;

}  // namespace

}  // namespace zuli::relatorios
